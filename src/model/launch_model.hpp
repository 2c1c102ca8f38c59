#pragma once

#include "model/launch_button.hpp"
#include "model/view_events.hpp"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tarvo {

inline constexpr int MAX_CATEGORIES = 30;
inline constexpr int SLOTS_PER_CATEGORY = 100;

// A named page of 100 button slots, in grid order.
class ButtonCategory {
public:
    explicit ButtonCategory(std::string name) : name(std::move(name)) {}
    virtual ~ButtonCategory() = default;

    std::string name;
    std::array<std::unique_ptr<LaunchButton>, SLOTS_PER_CATEGORY> slots;
};

struct ButtonLocation {
    int category = -1;
    int slot = -1;
    friend bool operator==(const ButtonLocation&, const ButtonLocation&) = default;
};

// The table of categories and the one being shown. Category index -1 means
// the current category everywhere; slots are 0-99.
class LaunchModel {
public:
    // Whether the configuration changed since it was loaded or saved. The
    // model's own changes mark it; changes made elsewhere (settings, sounds,
    // a button's usage) call markModified.
    bool modified() const { return modified_; }
    void markModified() {
        if (unmarked_ == 0) {
            modified_ = true;
        }
    }
    // For a load or a save, which set what the file now holds.
    void setModified(bool modified) { modified_ = modified; }

    // While one lives, what happens (placing or rolling up the window, the
    // push-pin and lock pictures, the start-up load) is no change of the
    // configuration: nothing marks it modified.
    class Unmarked {
    public:
        explicit Unmarked(LaunchModel& model) : model_(model) { ++model_.unmarked_; }
        ~Unmarked() { --model_.unmarked_; }
        Unmarked(const Unmarked&) = delete;
        Unmarked& operator=(const Unmarked&) = delete;

    private:
        LaunchModel& model_;
    };

    // Tells the view about redisplays; may be null.
    void setViewEvents(ViewEvents* events) { events_ = events; }
    ViewEvents* viewEvents() const { return events_; }

    // The new category, or null when -1 was given and the table is full (or
    // the index is outside the table).
    ButtonCategory* newCategory(int tableIndex, std::string_view name);
    // Destroys the category with its buttons and empties its entry; the
    // caller closes the gap with compactCategories.
    void deleteCategory(int index);
    // Destroys every category; the first entry becomes current.
    void clear();

    ButtonCategory* category(int index) const;
    int categoryIndexOf(const ButtonCategory* category) const;
    int findCategoryByName(std::string_view name) const;
    int categoryCount() const;
    int firstFreeCategoryIndex() const;

    int currentCategoryIndex() const { return current_; }
    void setCurrentCategoryIndex(int index) { current_ = index; }
    ButtonCategory* currentCategory() const { return category(current_); }

    int buttonCount(int categoryIndex) const;
    int totalButtonCount() const;
    int lastUsedSlot(int categoryIndex) const;
    int findEmptySlot(int categoryIndex, int start, bool forward) const;
    bool isSlotEmpty(int categoryIndex, int slot) const;
    LaunchButton* buttonAt(int categoryIndex, int slot) const;
    void deleteButtonAt(int categoryIndex, int slot);
    // Stores the button in the slot (-1: the first empty one), replacing what
    // was there. Returns the stored button, or null when there is no such
    // category or no free slot.
    LaunchButton* placeButton(int categoryIndex, int slot, std::unique_ptr<LaunchButton> button);

    // newButtonInSlot.
    LaunchButton* newButtonInSlot(const Services& services, int categoryIndex, int slot,
                                  std::string_view popupText, std::string_view target,
                                  std::string_view iconFile, int iconIndex, int openMode);
    // copyButton into a slot.
    LaunchButton* copyButtonTo(const LaunchButton& source, const Clock& clock, int categoryIndex,
                               int slot, bool withSchedule = true);

    int findButtonByPopupText(int categoryIndex, std::string_view text) const;
    std::optional<ButtonLocation> findButtonAnywhere(std::string_view text) const;
    std::optional<ButtonLocation> locateButton(const LaunchButton* button) const;

    void compactCategories();
    void swapCategories(int i, int j);

private:
    int resolve(int categoryIndex) const { return categoryIndex == -1 ? current_ : categoryIndex; }
    void redisplay();

    std::array<std::unique_ptr<ButtonCategory>, MAX_CATEGORIES> table_;
    int current_ = 0;
    ViewEvents* events_ = nullptr;
    bool modified_ = false;
    int unmarked_ = 0;
};

} // namespace tarvo
