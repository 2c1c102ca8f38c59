/*
 * Fills one row per entry of `actionSoundDefaults`, in the same order, and finds rows by name with
 * a linear search.
 */
#include "state/action_sounds.hpp"

#include "model/path.hpp"
#include "model/text.hpp"

namespace tarvo {

void ActionSoundTable::reset(std::string_view programFolder) {
    for (int i = 0; i < rowCount; ++i) {
        const ActionSoundDefault& d = actionSoundDefaults[static_cast<std::size_t>(i)];
        ActionSound& r = row(i);
        r.name = d.name;
        r.defaultFile = path::join(programFolder, d.fileName);
        // A file chosen for the row, or its silence, is lost here.
        r.currentFile = r.defaultFile;
    }
}

int ActionSoundTable::find(std::string_view name) const {
    for (int i = 0; i < rowCount; ++i) {
        if (equalsNoCase(row(i).name, name)) {
            return i;
        }
    }
    return -1;
}

} // namespace tarvo
