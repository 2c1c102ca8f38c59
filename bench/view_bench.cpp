// Showing a full category: 100 buttons with two lines of text and icons from
// icon files and the theme, laid out and painted; cold and with the icon
// cache warm, and stepping through 30 full categories.

#include "support/fake_window.hpp"
#include "view/ui/tarvo_view.hpp"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// The windows as the program has them, as far as the grid goes.
class GridWindow final : public tarvo::AppWindow {
public:
    // Set by Grid once the view is made. The slot and layout calls below use it unchecked, so no
    // category may be shown before that.
    tarvo::CTarvoView* view = nullptr;

    void setCaption(const std::string&) override {}
    void showSlots(const std::vector<tarvo::SlotFace>& faces,
                   const tarvo::GridState& grid) override {
        view->showSlots(faces, grid);
    }
    void showSlot(int slot, const tarvo::SlotFace& face) override { view->setSlotFace(slot, face); }
    void layoutGrid(const tarvo::GridState& grid) override { view->layoutGrid(grid); }
    void setMenuBarPictures(const std::vector<tarvo::MenuBarPicture>&, bool) override {}
    void applyWindowSettings() override {}
    void closeWindow() override {}
    bool showForm(tarvo::Form&) override { return false; }
    // The bench fills the model itself: no load goes on.
    void post(std::function<void()>) override {}
};

struct Grid {
    tarvo::test::TempDir dir;
    tarvo::test::FakeClock clock;
    tarvo::test::FakeShell shell;
    tarvo::test::FakeUi ui;
    tarvo::test::FakeProfile profile;
    GridWindow port;
    // Takes the folder, the fakes and the port declared above. Members are initialised in
    // declaration order, so it has to stay below them.
    tarvo::AppController controller{dir.path(),
                                    tarvo::Services{shell, clock, ui, nullptr, &profile}, port};
    QMainWindow window;
    tarvo::CTarvoView* view = nullptr;

    Grid() {
        tarvo::AppState& state = controller.state();
        const tarvo::Services services{shell, clock, ui};
        // A handful of icon files, shared the way real buttons share them.
        std::vector<std::string> icons;
        for (int i = 0; i < 8; ++i) {
            QImage image(32, 32, QImage::Format_ARGB32);
            // The hues run from 0 to 280 in steps of 40, within the HSV range below 360, so the
            // eight icons differ in colour.
            image.fill(QColor::fromHsv(i * 40, 200, 220));
            const std::string file = dir.file("icon" + std::to_string(i) + ".ico");
            image.save(QString::fromStdString(file), "ICO");
            icons.push_back(file);
        }
        const std::string doc = dir.write("notes.txt", "x");
        for (int c = 0; c < tarvo::MAX_CATEGORIES; ++c) {
            state.model.newCategory(-1, "Category " + std::to_string(c));
            for (int slot = 0; slot < tarvo::SLOTS_PER_CATEGORY; ++slot) {
                // A third each: icon files, a Windows program's icons, documents.
                const int source = slot % 3;
                // Icon-file slots are 0, 3, 6, 9 and so on, and slot % 8 takes them through files
                // 0, 3, 6, 1, 4, 7, 2, 5. So all eight files are used, shared among 34 buttons.
                const std::string iconFile =
                    source == 0   ? icons[static_cast<std::size_t>(slot % 8)]
                    : source == 1 ? std::string(TARVO_FIXTURES) + "/icons/three_groups.exe"
                                  : std::string();
                tarvo::LaunchButton* b = state.model.newButtonInSlot(services, c, slot, "Button",
                                                                     source == 2 ? doc : "/bin/sh",
                                                                     iconFile, slot % 3, 1);
                // The doubled backslash puts a backslash and the letter n into the text, not a
                // line feed character.
                b->setButtonText("Line one\\nLine two");
            }
        }
        // The window owns the view as its parent; the port and this struct only keep plain
        // pointers to it.
        view = new tarvo::CTarvoView(&window);
        port.view = view;
        window.setCentralWidget(view);
        window.resize(1200, 800);
        // Showing the window lays it out, which gives the view the size that show() takes for its
        // image.
        window.show();
    }

    // Layout plus the first paint of every cell.
    void show(int category) {
        // The controller reaches the view through the port. Rendering into an image then paints at
        // once, with no event loop; making the image is part of the measured time.
        controller.showCategory(category);
        QImage target(view->size(), QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&target);
        view->render(&painter);
    }
};

// Made at the first call, which main's order puts after QApplication; widgets cannot be created
// before it. All three benchmarks share this grid, and filling it falls outside their timed loops.
Grid& grid() {
    static Grid g;
    return g;
}

void showCold(benchmark::State& st) {
    Grid& g = grid();
    for (auto _ : st) {
        // Emptying the cache is left out of the time. It is done before each show, as the previous
        // one filled the cache again.
        st.PauseTiming();
        g.view->clearIconCache();
        st.ResumeTiming();
        g.show(0);
    }
}

void showWarm(benchmark::State& st) {
    Grid& g = grid();
    // Fills the icon cache untimed, since showCold may have emptied it on the shared grid.
    g.show(0);
    for (auto _ : st) {
        g.show(0);
    }
}

void stepThroughCategories(benchmark::State& st) {
    Grid& g = grid();
    // An untimed round first, so that the icons of every category have been asked for once before
    // the clock runs.
    for (int c = 0; c < tarvo::MAX_CATEGORIES; ++c) {
        g.show(c);
    }
    for (auto _ : st) {
        // One iteration is a whole round: a reported 60 ms over 30 categories means 2 ms for each.
        for (int c = 0; c < tarvo::MAX_CATEGORIES; ++c) {
            g.show(c);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // Has to come before QApplication, which picks its platform plugin when constructed. It
    // replaces any value already set, so no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::RegisterBenchmark("BM_ShowCategoryCold", showCold)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_ShowCategoryWarm", showWarm)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_Step30Categories", stepThroughCategories)
        ->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
