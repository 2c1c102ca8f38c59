#pragma once

// The context a feature's rows work on, without the controller: the
// fixture's state and services, and a record of what the rows asked of the
// window and the controller.

#include "state/command_context.hpp"
#include "state/command_row.hpp"
#include "state/sounds.hpp"
#include "support/fakes.hpp"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarvo::test {

class FakeCommandContext final : public CommandContext {
public:
    explicit FakeCommandContext(Fixture& fixture, SoundPlayer* player = nullptr)
        : fixture_(fixture), sounds_(fixture.state, player) {}

    AppState& state() override { return fixture_.state; }
    const AppState& state() const override { return fixture_.state; }
    const Services& services() const override { return fixture_.services; }
    ActionSounds& sounds() override { return sounds_; }
    const PendingEdit& pendingEdit() const override { return edit; }
    int contextSlot() const override { return slot; }
    void setContextSlot(int s) override { slot = s; }
    // Records the form's kind and plays the script for its type, modal.
    bool showForm(Form& form) override {
        const ModalDialogScope modal(fixture_.state);
        calls.push_back("form " + std::string(form.kind()));
        scripts_.show(form);
        return true;
    }
    template <class F> void script(std::function<void(F&)> play) {
        scripts_.add<F>(std::move(play));
    }
    void closeWindow() override { calls.emplace_back("close window"); }
    bool showCategory(int index) override {
        calls.push_back("show category " + std::to_string(index));
        return true;
    }
    void layoutGrid() override { calls.emplace_back("layout grid"); }
    void refitGrid() override { calls.emplace_back("refit grid"); }
    void rebuildMenus() override { calls.emplace_back("rebuild menus"); }
    void skipNextActivation() override { calls.emplace_back("skip next activation"); }
    void runCommand(int id) override { calls.push_back("run " + std::to_string(id)); }

    PendingEdit edit;
    int slot = -1;
    std::vector<std::string> calls;

private:
    Fixture& fixture_;
    ActionSounds sounds_;
    FormRegistry scripts_;
};

// The row of `id` among `rows`, or null.
inline const CommandRow* rowOf(const CommandRows& rows, int id) {
    const auto found = std::find_if(rows.commands.begin(), rows.commands.end(),
                                    [id](const CommandRow& row) { return row.id == id; });
    return found == rows.commands.end() ? nullptr : &*found;
}

} // namespace tarvo::test
