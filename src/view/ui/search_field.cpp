#include "view/ui/search_field.hpp"

#include "qt/qt_text.hpp"
#include "qt/whats_this.hpp"
#include "view/ui/icon_provider.hpp"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace tarvo {

SearchField::SearchField(QWidget* grid, IconProvider& icons)
    : QFrame(grid), icons_(icons), text_(new QLineEdit(this)), results_(new QTreeWidget(this)) {
    setObjectName(QStringLiteral("search"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    text_->setObjectName(QStringLiteral("searchText"));
    text_->setAccessibleName(toQString(searchFieldName));
    text_->setPlaceholderText(toQString(searchFieldName));
    text_->setClearButtonEnabled(false);
    results_->setObjectName(QStringLiteral("searchResults"));
    results_->setAccessibleName(toQString(searchListName));
    results_->setColumnCount(2);
    results_->setHeaderHidden(true);
    results_->setRootIsDecorated(false);
    results_->setUniformRowHeights(true);
    results_->setIconSize(QSize(16, 16));
    // The keys stay in the field: it moves the choice in the list.
    results_->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(text_);
    layout->addWidget(results_);
    installWhatsThis(this,
                     {{text_, toQString(searchFieldHelp)}, {results_, toQString(searchListHelp)}});
    text_->installEventFilter(this);
    connect(text_, &QLineEdit::textChanged, this, [this] { refill(); });
    connect(results_, &QTreeWidget::itemActivated, this, [this] { choose(false); });
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // Another control of the window took the focus (a click on the grid).
        if (isVisible() && now && now->window() == window() && now != this && !isAncestorOf(now)) {
            close();
        }
    });
    hide();
}

bool SearchField::open(const QString& typed) {
    if (!hooks_.allowed || !hooks_.allowed() || !hooks_.find) {
        return false;
    }
    if (results_->header()->stretchLastSection()) {
        // Laid out at the first search, not at the start: sizing the
        // columns to their contents measures the (hidden) header's titles
        // in a bold font the start would otherwise load for nothing.
        results_->header()->setStretchLastSection(false);
        results_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
        results_->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    }
    place();
    show();
    raise();
    text_->setFocus(Qt::OtherFocusReason);
    text_->setText(typed);
    refill();
    return true;
}

void SearchField::close() {
    if (!isVisible()) {
        return;
    }
    QWidget* grid = parentWidget();
    hide();
    text_->clear();
    found_.clear();
    results_->clear();
    if (grid) {
        grid->setFocus(Qt::OtherFocusReason);
    }
}

void SearchField::place() {
    // Over the top of the grid, as wide as it allows.
    const QWidget* grid = parentWidget();
    const int width = std::max(1, grid->width() - 4);
    const int height = std::max(1, std::min(grid->height() - 4, 220));
    setGeometry(2, 2, width, height);
}

void SearchField::refill() {
    if (!isVisible()) {
        return;
    }
    found_ = hooks_.find(toBytes(text_->text()));
    results_->clear();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<qsizetype>(found_.size()));
    for (const FoundButton& row : found_) {
        auto* item = new QTreeWidgetItem(QStringList{toQString(row.name), toQString(row.category)});
        item->setIcon(0, icons_.iconFor(row.icon));
        item->setToolTip(0, toQString(row.name));
        items.push_back(item);
    }
    results_->addTopLevelItems(items);
    if (!items.isEmpty()) {
        results_->setCurrentItem(items.front());
    }
}

void SearchField::step(int rows) {
    const int count = results_->topLevelItemCount();
    if (count == 0) {
        return;
    }
    const int now = results_->indexOfTopLevelItem(results_->currentItem());
    const int next = std::clamp(now + rows, 0, count - 1);
    results_->setCurrentItem(results_->topLevelItem(next));
}

void SearchField::choose(bool showIt) {
    const int row = results_->indexOfTopLevelItem(results_->currentItem());
    if (row < 0 || row >= static_cast<int>(found_.size())) {
        return;
    }
    const ButtonLocation where = found_[static_cast<std::size_t>(row)].where;
    // Closed first: a launch may open a box, a show moves the focus.
    close();
    const auto& hook = showIt ? hooks_.show : hooks_.launch;
    if (hook) {
        hook(where);
    }
}

bool SearchField::eventFilter(QObject* watched, QEvent* event) {
    if (watched != text_ || event->type() != QEvent::KeyPress) {
        return QFrame::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const int page =
        std::max(1, results_->viewport()->height() / std::max(1, results_->sizeHintForRow(0)));
    switch (key->key()) {
    case Qt::Key_Escape:
        close();
        return true;
    case Qt::Key_Up:
        step(-1);
        return true;
    case Qt::Key_Down:
        step(1);
        return true;
    case Qt::Key_PageUp:
        step(-page);
        return true;
    case Qt::Key_PageDown:
        step(page);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        choose((key->modifiers() & Qt::AltModifier) != 0);
        return true;
    default:
        return QFrame::eventFilter(watched, event);
    }
}

} // namespace tarvo
