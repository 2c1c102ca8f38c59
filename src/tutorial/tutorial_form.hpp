#pragma once

#include "state/app_state.hpp"
#include "state/form.hpp"

#include <array>
#include <string>
#include <string_view>

namespace tarvo {

// One step of the tutorial: what it is about and what the user does for it
// in the main window.
struct TutorialLesson {
    std::string_view title;
    std::string_view action;
};

// The tutorial: a small window beside the main window, one lesson a step,
// which the user walks with Next and Previous while trying each lesson in
// the main window. A step only tells; it never waits for the user's action.
// While the tutorial is open the main window does not roll up (the user is
// working in it); the AutoHide setting itself is left as the user has it,
// so a save meanwhile keeps it.
class TutorialForm final : public Form {
public:
    static constexpr int steps = 19;
    static constexpr const char* titleFormat = " TARVO Tutorial -- Step %d of %d";
    static constexpr std::string_view lessonLabel = "Lesson:";
    static constexpr std::string_view actionLabel = "Action:";
    static constexpr std::string_view previousButton = "<-- &Previous";
    static constexpr std::string_view nextButton = "&Next  -->";
    static constexpr std::string_view cancelButton = "&Cancel";

    static const std::array<TutorialLesson, steps>& lessons();

    explicit TutorialForm(AppState& state);
    ~TutorialForm() override;
    TutorialForm(const TutorialForm&) = delete;
    TutorialForm& operator=(const TutorialForm&) = delete;

    bool isOpen() const { return open_; }
    // At step 1, auto-hide held off until the tutorial closes.
    void open();
    // The window closed (Cancel or its close box): auto-hide as it was.
    void close();

    int step() const { return step_; }
    std::string title() const;
    const TutorialLesson& lesson() const;
    bool previousEnabled() const { return step_ > 1; }
    bool nextEnabled() const { return step_ < steps; }
    void next();
    void previous();

    enum class Control { Lesson, Action, Previous, Next, Cancel };
    static std::string_view helpText(Control control);

private:
    AppState& state_;
    bool open_ = false;
    int step_ = 1;
    bool heldBefore_ = false;
};

} // namespace tarvo
