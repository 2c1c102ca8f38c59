// Feeds arbitrary bytes to the icon readers as every kind of file, and checks
// that whatever comes back is a whole image of a sane size.

#include "icons/icon_files.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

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
        }
    }
    return 0;
}
