// Feeds arbitrary bytes to the icon readers as every kind of file, and checks
// that whatever comes back is a whole image of a sane size; and copies each
// icon group out as an icon file, which must read back as the group did.

#include "icons/icon_files.hpp"
#include "icons/icon_writer.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void check(const tarvo::icons::IconImage& image) {
    using tarvo::icons::IconImage;
    const bool sane =
        image.width >= 1 && image.width <= 256 && image.height >= 1 && image.height <= 256;
    const std::size_t pixels =
        static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
    const bool whole = image.format == IconImage::Format::Rgba
                           ? image.rgba.size() == 4 * pixels && image.png.empty()
                           : !image.png.empty() && image.rgba.empty();
    if (!sane || !whole) {
        std::fprintf(stderr, "\n*** an image of %dx%d with %zu pixel and %zu PNG bytes\n",
                     image.width, image.height, image.rgba.size(), image.png.size());
        std::abort();
    }
}

void fail(const char* what, int index) {
    std::fprintf(stderr, "\n*** icon group %d: %s\n", index, what);
    std::abort();
}

// The group copied into an icon file holds the same images as stored, so
// the reader draws the same icon from it as from the module.
void checkCopy(tarvo::icons::Bytes module, int index) {
    using namespace tarvo::icons;
    const auto group = extractIconGroup(module, index);
    if (!group) {
        return;
    }
    const std::string file = iconFileBytes(*group);
    if (file.empty() || group->images.empty()) {
        fail("a group without images, or one the layout cannot hold", index);
    }
    const Bytes copy(reinterpret_cast<const std::uint8_t*>(file.data()), file.size());
    if (iconCount(copy, FileKind::IconFile) != 1) {
        fail("the icon file written is not one icon", index);
    }
    for (const int preferred : {16, 32}) {
        const auto fromModule = extractIcon(module, FileKind::Module, index, preferred);
        const auto fromCopy = extractIcon(copy, FileKind::IconFile, 0, preferred);
        if (fromModule.has_value() != fromCopy.has_value() ||
            (fromModule &&
             (fromModule->width != fromCopy->width || fromModule->height != fromCopy->height ||
              fromModule->rgba != fromCopy->rgba || fromModule->png != fromCopy->png))) {
            fail("the icon file written draws another icon", index);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tarvo::icons;
    const Bytes bytes(data, size);
    for (const FileKind kind : {FileKind::IconFile, FileKind::Module}) {
        const int count = iconCount(bytes, kind);
        // Past the count too: an index there must give nothing, not a crash.
        const int last = count < 4 ? count : 4;
        for (int index = -1; index <= last; ++index) {
            for (const int preferred : {16, 32}) {
                if (const auto image = extractIcon(bytes, kind, index, preferred)) {
                    check(*image);
                }
            }
            if (kind == FileKind::Module) {
                checkCopy(bytes, index);
            }
        }
    }
    return 0;
}
