// A form reaches the dialog registered for its own type, whatever type it
// is shown as.

#include "state/form.hpp"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tarvo {
namespace {

class NameForm final : public Form {
public:
    NameForm() : Form("name") {}
    std::string name;
};

class CountForm final : public Form {
public:
    CountForm() : Form("count") {}
    int count = 0;
};

TEST(FormRegistry, ShowsEachFormByTheDialogOfItsType) {
    FormRegistry dialogs;
    std::vector<std::string> shown;
    dialogs.add<NameForm>([&](NameForm& form) {
        shown.emplace_back(form.kind());
        form.name = "typed";
    });
    dialogs.add<CountForm>([&](CountForm& form) {
        shown.emplace_back(form.kind());
        ++form.count;
    });

    NameForm name;
    CountForm count;
    Form& asForm = count;
    EXPECT_TRUE(dialogs.show(name));
    EXPECT_TRUE(dialogs.show(asForm));
    EXPECT_EQ(name.name, "typed");
    EXPECT_EQ(count.count, 1);
    EXPECT_EQ(shown, (std::vector<std::string>{"name", "count"}));
}

TEST(FormRegistry, AFormWithoutADialogIsReportedNotShown) {
    FormRegistry dialogs;
    dialogs.add<NameForm>([](NameForm& form) { form.name = "typed"; });
    CountForm count;
    EXPECT_FALSE(dialogs.show(count));
    EXPECT_EQ(count.count, 0);

    // A later registration for the same type replaces the first.
    dialogs.add<NameForm>([](NameForm& form) { form.name = "second"; });
    NameForm name;
    EXPECT_TRUE(dialogs.show(name));
    EXPECT_EQ(name.name, "second");
}

} // namespace
} // namespace tarvo
