#pragma once

#include <functional>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>

namespace tarvo {

// What a dialog shows and edits, without the widgets: the core fills it, a
// window shows it (AppWindow::showForm) and the dialog writes back through
// it. The window finds the dialog by the form's type; the kind names the
// dialog in logs and tests.
class Form {
public:
    virtual ~Form() = default;
    std::string_view kind() const { return kind_; }

protected:
    explicit Form(std::string_view kind) : kind_(kind) {}
    Form(const Form&) = default;
    Form(Form&&) = default;
    Form& operator=(const Form&) = default;
    Form& operator=(Form&&) = default;

private:
    std::string_view kind_;
};

// Which dialog shows a form of each type: one registration a dialog.
class FormRegistry {
public:
    // `show` takes the form as its own type, F&.
    template <class F, class Show> void add(Show show) {
        shows_[std::type_index(typeid(F))] = [show = std::move(show)](Form& form) {
            show(static_cast<F&>(form));
        };
    }
    // Shows the form by its dialog; false when its type has none.
    bool show(Form& form) const {
        const auto found = shows_.find(std::type_index(typeid(form)));
        if (found == shows_.end()) {
            return false;
        }
        found->second(form);
        return true;
    }

private:
    std::unordered_map<std::type_index, std::function<void(Form&)>> shows_;
};

} // namespace tarvo
