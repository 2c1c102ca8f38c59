#pragma once

#include "model/ui.hpp"
#include "state/app_state.hpp"

#include <functional>
#include <string_view>

namespace tarvo {

// The rules of the Customize Button Layout dialog.
class ButtonLayoutForm {
public:
    static constexpr std::string_view title = " Customize Button Layout";
    static constexpr int minimum = 1;
    static constexpr int maximum = 30;

    struct Enabling {
        bool rowsVariable = true;
        bool columnsVariable = true;
        bool rowsNumber = false;
        bool columnsNumber = false;
        friend bool operator==(const Enabling&, const Enabling&) = default;
    };

    // `sound` plays an action sound; `layout` lays the grid out again.
    ButtonLayoutForm(AppState& state, Ui& ui, std::function<void(std::string_view)> sound,
                     std::function<void()> layout);

    int rowRule() const { return rowRule_; }
    int columnRule() const { return columnRule_; }
    int rows() const { return rows_; }
    int columns() const { return columns_; }
    void setRowRule(int rule) { rowRule_ = rule; }
    void setColumnRule(int rule) { columnRule_ = rule; }
    Enabling enabling() const;

    // A spin step; refused, with its sound, outside 1-30.
    bool stepRows(int delta) { return step(rows_, delta); }
    bool stepColumns(int delta) { return step(columns_, delta); }

    void apply();
    void useDefaults();

    // What F1 or a right click on a control of the dialog explains.
    enum class Control {
        RowRules,
        RowsNumber,
        ColumnRules,
        ColumnsNumber,
        Apply,
        UseDefaults,
        Cancel,
        Help
    };
    static std::string_view helpText(Control control);

private:
    bool step(int& value, int delta);
    void play(std::string_view name) const;

    AppState& state_;
    Ui& ui_;
    std::function<void(std::string_view)> sound_;
    std::function<void()> layout_;
    int rowRule_;
    int columnRule_;
    int rows_;
    int columns_;
};

} // namespace tarvo
