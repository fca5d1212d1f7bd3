#pragma once

#include <algorithm>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include <QBoxLayout>
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QFontDatabase>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QString>
#include <QTableWidget>
#include <QStyle>
#include <QTableWidget>
#include <QWidget>

namespace quorvane::platform {

/// A colour the eye sees as dark (its luma below the middle): pure blue is, pure yellow is not.
inline bool darkBackground(const QColor& colour) {
    return 299 * colour.red() + 587 * colour.green() + 114 * colour.blue() < 128'000;
}

/// A colour for text on `background` that can be read: black on light colours, white on
/// dark ones.
inline QColor contrastingText(const QColor& background) {
    return darkBackground(background) ? QColor(Qt::white) : QColor(Qt::black);
}

/// Gives a palette a background colour and the text colour that reads on it.
inline void setBackground(QPalette& palette, const QColor& background) {
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::WindowText, contrastingText(background));
}

/// A text of the program (UTF-8) as Qt shows it.
inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

/// A text of a widget as the program keeps it (UTF-8).
inline std::string stdText(const QString& text) {
    return text.toStdString();
}

/// A column of a grid that fillGrid() fills: whether its cells take typing and whether they
/// hold a number (right-aligned).
struct GridColumn {
    bool editable = false;
    bool number = false;
};

/// Fills a grid with a screen model's cells: `rows` rows of `columns.size()` columns, whose
/// entries tell which are `editable` and which hold a `number` (right-aligned); a cell's
/// text is `cellText(row, column)`. A cell already showing its text is left as it is (an
/// edit in progress keeps its cursor), and the current row becomes `current` when it is
/// one. The caller blocks the grid's signals if it must.
template <class Columns, class CellText>
void fillGrid(QTableWidget& grid, int rows, const Columns& columns, CellText cellText,
              int current) {
    const int count = static_cast<int>(std::size(columns));
    grid.setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < count; ++column) {
            const auto& shown = columns[static_cast<size_t>(column)];
            QTableWidgetItem* item = grid.item(row, column);
            if (item == nullptr) {
                item = new QTableWidgetItem;
                if (!shown.editable) {
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                }
                if (shown.number) {
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                }
                grid.setItem(row, column, item);
            }
            const QString text =
                qtText(cellText(static_cast<size_t>(row), static_cast<size_t>(column)));
            if (item->text() != text) {
                item->setText(text);
            }
        }
    }
    if (current >= 0 && current != grid.currentRow()) {
        grid.setCurrentCell(current, std::max(0, grid.currentColumn()));
    }
}

/// Hands what is typed into a box to a setter of the screen model; an entry the model
/// refuses is taken back by `refresh`, which shows the model's value again.
template <class Model, class Refresh>
void connectTyping(QObject* receiver, QLineEdit* box, Model& model,
                   bool (Model::*set)(std::string_view), Refresh refresh) {
    QObject::connect(box, &QLineEdit::textEdited, receiver,
                     [&model, set, refresh](const QString& text) {
                         if (!(model.*set)(stdText(text))) {
                             refresh();
                         }
                     });
}

/// Shows a text in a line edit unless it holds it already; the cursor keeps its place (as
/// far as the new text reaches) and no signal of the edit goes out.
inline void showText(QLineEdit& field, std::string_view text) {
    const QString shown = qtText(text);
    if (field.text() != shown) {
        const QSignalBlocker block(&field);
        const int cursor = field.cursorPosition();
        field.setText(shown);
        field.setCursorPosition(std::min(cursor, static_cast<int>(shown.size())));
    }
}

/// A box that shows a value only: read-only and skipped by Tab.
inline QLineEdit* displayBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

/// A list in the fixed font, so the columns its lines lay out in blanks line up, wide
/// enough for `characters` characters.
inline QListWidget* fixedList(QWidget* parent, const char* name, int characters) {
    auto* list = new QListWidget(parent);
    list->setObjectName(name);
    list->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    list->setMinimumWidth(list->fontMetrics().horizontalAdvance(QString(characters, 'W')) + 24);
    return list;
}

/// Fills a list with its lines unless it holds them already, and highlights row `current`
/// (-1: none); no signal of the list goes out.
inline void fillList(QListWidget& list, const std::vector<std::string>& lines, int current) {
    const QSignalBlocker block(&list);
    bool same = list.count() == static_cast<int>(lines.size());
    for (int i = 0; same && i < list.count(); ++i) {
        same = list.item(i)->text() == qtText(lines[static_cast<size_t>(i)]);
    }
    if (!same) {
        list.clear();
        for (const std::string& line : lines) {
            list.addItem(qtText(line));
        }
    }
    list.setCurrentRow(current);
}

/// A push button of a form: its object name, its caption and, when `tip` is not empty, the
/// tip it shows as tool tip and in the status bar. It never becomes the dialog's default
/// button by taking the focus (auto default off).
inline QPushButton* button(QWidget* parent, const QString& name, const QString& caption,
                           const QString& tip = {}) {
    auto* made = new QPushButton(caption, parent);
    made->setObjectName(name);
    if (!tip.isEmpty()) {
        made->setStatusTip(tip);
        made->setToolTip(tip);
    }
    made->setAutoDefault(false);
    return made;
}

/// A check box of a form: its object name, caption and, when `tip` is not empty, its tool
/// tip.
inline QCheckBox* namedCheckBox(QWidget* parent, const char* name, std::string_view caption,
                                std::string_view tip = {}) {
    auto* box = new QCheckBox(qtText(caption), parent);
    box->setObjectName(name);
    if (!tip.empty()) {
        box->setToolTip(qtText(tip));
    }
    return box;
}

/// An option button of a form: its object name and caption.
inline QRadioButton* namedOptionButton(QWidget* parent, const char* name,
                                       std::string_view caption) {
    auto* made = new QRadioButton(qtText(caption), parent);
    made->setObjectName(name);
    return made;
}

/// Ticks or clears a check box or option button without its signals going out.
inline void setCheckedQuietly(QAbstractButton& box, bool on) {
    const QSignalBlocker block(&box);
    box.setChecked(on);
}

/// A picture button whose picture is not shipped: its caption stands on it instead, the
/// picture's name kept as the property "picture".
inline QPushButton* pictureButton(QWidget* parent, const char* name, const char* caption,
                                  const char* picture) {
    QPushButton* made = button(parent, name, caption);
    made->setProperty("picture", QString::fromLatin1(picture));
    return made;
}

/// A form (dialog) with no close box; with `showsTitle` false, no title bar either.
inline void frameWithoutCloseBox(QWidget& form, bool showsTitle = true) {
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
    flags |= showsTitle ? Qt::WindowTitleHint : Qt::FramelessWindowHint;
    form.setWindowFlags(flags);
}

/// A picture button drawn with one of the style's standard icons (32 pixels), the tip as
/// its tool tip, status tip and accessible name; `picture` is kept as the property
/// "picture" when given.
inline QPushButton* iconButton(QWidget* parent, const QString& name, QStyle::StandardPixmap icon,
                               const QString& tip, const char* picture = nullptr) {
    QPushButton* made = button(parent, name, QString(), tip);
    made->setIcon(parent->style()->standardIcon(icon));
    made->setIconSize(QSize(32, 32));
    made->setAccessibleName(tip);
    if (picture != nullptr) {
        made->setProperty("picture", QString::fromLatin1(picture));
    }
    return made;
}

/// Makes `table` a grid of rows under the headings, its last column stretched, no row
/// numbers, one row (or, when `editable`, one cell) selected at a time; only an editable grid
/// takes typing. For a grid of a class of its own; gridWidget() makes a plain one.
inline void setUpGrid(QTableWidget& table, const char* name, const QStringList& headings,
                      bool editable = false) {
    table.setObjectName(QString::fromLatin1(name));
    table.setColumnCount(static_cast<int>(headings.size()));
    table.setHorizontalHeaderLabels(headings);
    table.setSelectionBehavior(editable ? QAbstractItemView::SelectItems
                                        : QAbstractItemView::SelectRows);
    table.setSelectionMode(QAbstractItemView::SingleSelection);
    table.setEditTriggers(editable ? QAbstractItemView::AllEditTriggers
                                   : QAbstractItemView::NoEditTriggers);
    table.verticalHeader()->hide();
    table.horizontalHeader()->setStretchLastSection(true);
}

/// A grid set up by setUpGrid().
inline QTableWidget* gridWidget(QWidget* parent, const char* name, const QStringList& headings,
                                bool editable = false) {
    auto* table = new QTableWidget(parent);
    setUpGrid(*table, name, headings, editable);
    return table;
}

/// iconButton for a name and tip given as plain text.
inline QPushButton* iconButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon,
                               std::string_view tip) {
    return iconButton(parent, QString::fromLatin1(name), icon, qtText(tip));
}

/// A form's heading: bold, four points above the form's font, centred.
inline QLabel* headingLabel(QWidget* parent, const QString& caption,
                            const QString& name = QStringLiteral("lblHeading")) {
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    QFont font = label->font();
    font.setBold(true);
    font.setPointSize(font.pointSize() + 4);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

/// Tab goes from each widget to the next in the order given.
inline void chainTabOrder(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* widget : widgets) {
        if (previous != nullptr) {
            QWidget::setTabOrder(previous, widget);
        }
        previous = widget;
    }
}

/// A row of buttons at the right, below what `layout` holds so far.
inline void addButtonRow(QBoxLayout& layout, std::initializer_list<QWidget*> buttons) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QWidget* widget : buttons) {
        row->addWidget(widget);
    }
    layout.addLayout(row);
}

/// The picture buttons of a report form: Preview, Print and Exit (`cmdPreview`, `cmdPrint`,
/// `cmdExit`), made but not yet placed.
struct ReportButtons {
    QPushButton* preview;
    QPushButton* print;
    QPushButton* exit;
};
inline ReportButtons reportButtons(QWidget* parent) {
    return {iconButton(parent, "cmdPreview", QStyle::SP_FileDialogContentsView,
                       std::string_view("Preview")),
            iconButton(parent, "cmdPrint", QStyle::SP_DialogSaveButton, std::string_view("Print")),
            iconButton(parent, "cmdExit", QStyle::SP_DialogCloseButton, std::string_view("Exit"))};
}

/// The status bar at the foot of a form, where the status tips of its controls show.
inline QStatusBar* addStatusBar(QBoxLayout& layout, QWidget* parent) {
    auto* bar = new QStatusBar(parent);
    bar->setObjectName("statusBar");
    bar->setSizeGripEnabled(false);
    layout.addWidget(bar);
    return bar;
}

}  // namespace quorvane::platform
