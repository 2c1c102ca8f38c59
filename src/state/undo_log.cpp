/*
 * Names undo step kinds and hands the newest change out of the log, moved rather than copied
 * because its steps own their saved buttons.
 */
#include "state/undo_log.hpp"

namespace tarvo {

std::string_view stepKindName(UndoStepKind kind) {
    switch (kind) {
    case UndoStepKind::AddButton:
        return "Add Button";
    case UndoStepKind::CopyButton:
        return "Copy Button";
    case UndoStepKind::DeleteButton:
        return "Delete Button";
    case UndoStepKind::DeleteButtonSchedule:
        return "Delete Button Schedule";
    case UndoStepKind::SwitchCategories:
        return "Switch Categories";
    case UndoStepKind::SortCategories:
        break;
    }
    return "Sort Categories";
}

std::optional<UndoRecord> UndoLog::takeNewest() {
    if (records_.empty()) {
        return std::nullopt;
    }
    // The move has to come before pop_back, which destroys the element it reads.
    std::optional<UndoRecord> taken(std::move(records_.back()));
    records_.pop_back();
    return taken;
}

} // namespace tarvo
