#include "ui/window/main_window.h"

#include "ledger/book/book.h"
#include "ui/window/control_helpers.h"

#include "ui/window/clickable_label.h"
#include "ui/entry/entry.h"
#include "ui/list/list.h"
#include "ui/window/status_bar_parts.h"
#include "ui/window/ui_language.h"
#include "ui/window/ui_texts.h"
#include "ui/window/view_windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QKeyEvent>
#include <QLineEdit>
#include <QList>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

namespace {
constexpr int kStatusBarHeight = 20;
constexpr int kWebViewTop = 552;
} // namespace

namespace mainwindow_parts {

// The client area keeps the status bar along its bottom edge over the full width, and the web
// view beneath it. The web view's designed top assumes a client area that ends at it; with the
// menu bar inside the window the client area is taller, so the web view moves down until the
// status bar covers its top edge.
class ClientArea final : public QWidget {
public:
    using QWidget::QWidget;
    QWidget* bottomBar = nullptr;
    QWidget* underBar = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override {
        QWidget::resizeEvent(event);
        if (bottomBar)
            bottomBar->setGeometry(0, height() - kStatusBarHeight, width(), kStatusBarHeight);
        if (underBar)
            underBar->move(underBar->x(), std::max(kWebViewTop, height() - kStatusBarHeight));
    }
};

// The tab control's only page. Its controls are given relative to the tab control's own corner,
// so they are shifted by wherever the style puts the page inside the tab control, and follow it
// when the style or the font moves the page.
class TabPage final : public QWidget {
public:
    explicit TabPage(QTabWidget* tabControl) : m_tabControl(tabControl) {}

    // Call once the page sits in the tab control.
    void followPageArea() {
        if (parentWidget())
            parentWidget()->installEventFilter(this);
    }

    template <typename Control> Control* place(Control* control, int left, int top, int width, int height) {
        control->setParent(this);
        m_placed.append({control, QRect(left, top, width, height)});
        placeOne(control, m_placed.last().second);
        return control;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Move || event->type() == QEvent::Resize)
            placeAll();
        return QWidget::eventFilter(watched, event);
    }
    void moveEvent(QMoveEvent* event) override {
        QWidget::moveEvent(event);
        placeAll();
    }

private:
    void placeOne(QWidget* control, const QRect& onTab) {
        control->setGeometry(onTab.translated(-mapTo(m_tabControl, QPoint(0, 0))));
    }
    void placeAll() {
        for (const auto& [control, onTab] : m_placed)
            if (control)
                placeOne(control, onTab);
    }

    QTabWidget* m_tabControl;
    QList<std::pair<QPointer<QWidget>, QRect>> m_placed;
};

} // namespace mainwindow_parts

using mainwindow_parts::ClientArea;
using mainwindow_parts::TabPage;

namespace {

// The label names the control beside it, for the keyboard (its buddy) and for screen readers.
void labelFor(QLabel* label, QWidget* control) {
    label->setBuddy(control);
    QString name = label->text();
    name.remove(QChar(u'：')).remove(QLatin1Char(':')).remove(QChar(u' '));
    control->setAccessibleName(name);
}

} // namespace

// The entry tab's fields, each with its label, where the design puts them.
void MainWindow::placeEntryFields(TabPage* page) {
    MainWindow& w = *this;
    w.标签3 = named(page->place(new QLabel(tr("发生时间：")), 23, 48, 72, 16), "标签3");
    w.日期框1 =
        named(page->place(new QDateTimeEdit(QDateTime::currentDateTime()), 103, 43, 107, 21), "日期框1");
    w.日期框1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    w.日期框1->setCalendarPopup(true);
    TypeDigitsOverwrite(w.日期框1);

    // "Reason:" is wider than the two Chinese characters: in English the label begins where the
    // others do and keeps its right edge beside the field.
    const bool english = CurrentUiLanguage() == UiLanguage::English;
    w.标签2 =
        named(page->place(new QLabel(tr("原 因：")), english ? 23 : 40, 78, english ? 57 : 40, 16), "标签2");
    w.原因编辑框 = named(page->place(new QLineEdit, 104, 75, 112, 22), "原因编辑框");

    w.标签1 = named(page->place(new QLabel(tr("收支类别：")), 23, 115, 64, 16), "标签1");
    w.收支类别组合框1 = named(page->place(new QComboBox, 103, 110, 112, 20), "收支类别组合框1");
    // Item 0 and 1 stand for the stored 收入 and 支出 whatever language they show in.
    w.收支类别组合框1->addItems({LedgerText(kIncome), LedgerText(kExpense)});
    w.收支类别组合框1->setCurrentIndex(-1);

    w.标签4 = named(page->place(new QLabel(tr("发生金额：")), 23, 144, 64, 24), "标签4");
    w.发生金额编辑框1 = named(page->place(new QLineEdit, 103, 149, 112, 20), "发生金额编辑框1");
    // A decimal number and nothing else; "3." and "-" stay possible on the way to one. ASCII digits
    // only, since other scripts' digits would not read back as the amount the user meant.
    w.发生金额编辑框1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("-?[0-9]+(\\.[0-9]+)?")), w.发生金额编辑框1));
    w.发生金额编辑框1->setInputMethodHints(Qt::ImhFormattedNumbersOnly);

    w.标签5 = named(page->place(new QLabel(tr("备注：")), 247, 42, 40, 16), "标签5");
    w.备注编辑框2 =
        named(page->place(new QPlainTextEdit(tr("暂无备注。")), 247, 64, 225, 104), "备注编辑框2");
    w.备注编辑框2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    w.备注编辑框2->setTabChangesFocus(true);

    labelFor(w.标签3, w.日期框1);
    labelFor(w.标签2, w.原因编辑框);
    labelFor(w.标签1, w.收支类别组合框1);
    labelFor(w.标签4, w.发生金额编辑框1);
    labelFor(w.标签5, w.备注编辑框2);
}

// The command buttons, top to bottom; 保存记录 is the default.
void MainWindow::placeEntryButtons(TabPage* page) {
    MainWindow& w = *this;
    const auto button = [page](const QString& text, int top, const char* name) {
        auto* b = named(page->place(new QPushButton(text), 487, top, 80, 26), name);
        b->setAutoDefault(true); // Enter presses the focused button
        return b;
    };
    w.按钮4 = button(tr("密码设置"), 30, "按钮4");
    w.按钮3 = button(tr("修改记录"), 62, "按钮3");
    w.按钮2 = button(tr("删除钩选数据"), 94, "按钮2");
    w.按钮1 = button(tr("保存记录"), 126, "按钮1");
    w.按钮1->setDefault(true);
    w.按钮5 = button(tr("使用帮助"), 158, "按钮5");
}

// The picture and the line under the fields, both of which open the help.
void MainWindow::placeHelpPictureAndNotice(TabPage* page) {
    MainWindow& w = *this;
    w.图片框1 = named(page->place(new ClickableLabel, 584, 24, 192, 200), "图片框1");
    w.图片框1->setPixmap(QPixmap(QStringLiteral(":/images/picture.gif"))
                             .scaled(192, 200, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    w.图片框1->setAlignment(Qt::AlignCenter);
    w.图片框1->setCursor(Qt::PointingHandCursor);
    w.图片框1->setAccessibleName(tr("使用帮助图片"));
    w.图片框1->setToolTip(tr("打开使用帮助"));

    w.标签6 = named(page->place(new ClickableLabel(UiText(kFooterNotice)), 8, 200, 560, 24), "标签6");
    w.标签6->setTextFormat(Qt::PlainText);
    QFont noticeFont;
    noticeFont.setFamilies({QString::fromUtf8("宋体"), QStringLiteral("SimSun"),
                            QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC")});
    noticeFont.setWeight(QFont::Bold);
    noticeFont.setPixelSize(12);
    w.标签6->setFont(noticeFont);
    setTextColour(w.标签6, kColourBlue);
    w.标签6->setCursor(Qt::PointingHandCursor);
    w.标签6->setAccessibleName(UiText(kFooterNotice));
}

// The small browser at the bottom edge and the status bar over it.
void MainWindow::placeBrowserAndStatusBar(ClientArea* client) {
    MainWindow& w = *this;
    // Made before the status bar, which therefore lies over it.
    w.超文本浏览框1 = named(new QTextBrowser(client), "超文本浏览框1");
    w.超文本浏览框1->setGeometry(368, kWebViewTop, 88, 48);
    w.超文本浏览框1->setOpenLinks(false);
    w.超文本浏览框1->setFrameShape(QFrame::NoFrame);
    w.超文本浏览框1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    w.超文本浏览框1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // It sits at the bottom edge, mostly out of sight; where a strip shows, it shows the window's colour.
    QPalette browserPalette = w.超文本浏览框1->palette();
    browserPalette.setColor(QPalette::Base, browserPalette.color(QPalette::Window));
    w.超文本浏览框1->setPalette(browserPalette);
    w.超文本浏览框1->setAccessibleName(tr("程序简介"));
    // The English page lies beside the Chinese one.
    w.超文本浏览框1->setSource(QUrl(CurrentUiLanguage() == UiLanguage::English
                                        ? QStringLiteral("qrc:/pages/webview_en.html")
                                        : QString::fromUtf8(kWebViewPageAddress)));

    w.状态条1 = named(new StatusBarParts(client), "状态条1");
    w.状态条1->setGeometry(0, 520, 799, kStatusBarHeight);
    client->bottomBar = w.状态条1;
    client->underBar = w.超文本浏览框1;
    // The same labels the totals carry once the ledger is read.
    const char* const partTexts[] = {
        QT_TRANSLATE_NOOP("TotalsBar", "当前记录数："), QT_TRANSLATE_NOOP("TotalsBar", "收入总金额："),
        QT_TRANSLATE_NOOP("TotalsBar", "支出总金额："), QT_TRANSLATE_NOOP("TotalsBar", "收支后余额："), ""};
    for (int part = 0; part < 4; ++part)
        w.状态条1->setPartText(part, QCoreApplication::translate("TotalsBar", partTexts[part]));
    w.状态条1->setPartText(4, QString());
}

// Tab goes from the list through the fields and buttons in reading order.
void MainWindow::setEntryTabOrder() {
    MainWindow& w = *this;
    QWidget::setTabOrder(w.超级列表框1, w.日期框1);
    QWidget::setTabOrder(w.日期框1, w.原因编辑框);
    QWidget::setTabOrder(w.原因编辑框, w.收支类别组合框1);
    QWidget::setTabOrder(w.收支类别组合框1, w.发生金额编辑框1);
    QWidget::setTabOrder(w.发生金额编辑框1, w.备注编辑框2);
    QWidget::setTabOrder(w.备注编辑框2, w.按钮4);
    QWidget::setTabOrder(w.按钮4, w.按钮3);
    QWidget::setTabOrder(w.按钮3, w.按钮2);
    QWidget::setTabOrder(w.按钮2, w.按钮1);
    QWidget::setTabOrder(w.按钮1, w.按钮5);
    QWidget::setTabOrder(w.按钮5, w.超文本浏览框1);
}

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QString::fromUtf8(kWindowCaption));
    setWindowIcon(QIcon(QStringLiteral(":/images/icon.png")));
    buildMenu();
    buildControls();
    // The designed size is the outer one, frame included. Platforms that know their frame once the
    // window exists (Windows, offscreen) get it exactly; where the window manager adds the frame
    // later, the frame comes on top.
    create();
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    resize(805 - frame.left() - frame.right(), 598 - frame.top() - frame.bottom());
}

MainWindow::~MainWindow() {
    if (aboutToBeDestroyed)
        aboutToBeDestroyed();
    // The controls go down after this body; no routine may run on a half-dismantled window.
    const QList<QObject*> parts = findChildren<QObject*>();
    for (QObject* part : parts)
        part->disconnect(this);
}

void MainWindow::buildControls() {
    auto* client = new ClientArea(this);
    setCentralWidget(client);

    超级列表框1 = named(new LedgerListView(client), "超级列表框1");
    超级列表框1->setGeometry(8, 8, 776, 272);
    超级列表框1->setAccessibleName(tr("收支记录列表"));
    // Delete on the list deletes the checked rows, as 按钮2 does; in the edit boxes it keeps
    // deleting characters, since the key belongs to the list only while the list has the focus.
    列表删除键 = new QShortcut(QKeySequence(Qt::Key_Delete), 超级列表框1, nullptr, nullptr,
                               Qt::WidgetWithChildrenShortcut);
    列表删除键->setObjectName(QString::fromUtf8("列表删除键"));

    选择夹1 = named(new QTabWidget(client), "选择夹1");
    选择夹1->setGeometry(8, 288, 784, 232);
    选择夹1->setFocusPolicy(Qt::NoFocus);
    选择夹1->tabBar()->setFocusPolicy(Qt::NoFocus);
    auto* page = new TabPage(选择夹1);
    选择夹1->addTab(page, tr("数据录入"));
    page->followPageArea();

    placeEntryFields(page);
    placeEntryButtons(page);
    placeHelpPictureAndNotice(page);
    placeBrowserAndStatusBar(client);
    setEntryTabOrder();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (mayClose && !mayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (sizeChanged)
        sizeChanged();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // After the event, not inside it: the hook may show a message box.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && activated)
        QMetaObject::invokeMethod(this, [this] { if (activated) activated(); }, Qt::QueuedConnection);
}

void MainWindow::keyPressEvent(QKeyEvent* event) {
    // The one-line entry fields let Enter pass on to the window, which presses the default button
    // as a dialog would. The remark box keeps Enter for its line breaks.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    QWidget* focus = QApplication::focusWidget();
    if (enter && plain && focus) {
        const QList<QWidget*> fields{日期框1, 原因编辑框, 收支类别组合框1, 发生金额编辑框1};
        for (QWidget* field : fields) {
            if (focus == field || field->isAncestorOf(focus)) {
                event->accept();
                按钮1->click();
                return;
            }
        }
    }
    QMainWindow::keyPressEvent(event);
}

QColor colourFromBgr(unsigned bgr) {
    return QColor(int(bgr & 0xFFu), int((bgr >> 8) & 0xFFu), int((bgr >> 16) & 0xFFu));
}

void setTextColour(QWidget* control, unsigned bgr) {
    QColor colour = colourFromBgr(bgr);
    QPalette palette = control->palette();
    // On a dark desktop black text would vanish into the dark fields: there black means the
    // desktop's own text colour, and red and the notice's blue take lighter shades.
    if (palette.color(QPalette::Window).lightness() < 128) {
        if (bgr == kColourBlack)
            colour = QApplication::palette().color(QPalette::Text);
        else if (bgr == kColourRed)
            colour = QColor(0xff, 0x6b, 0x6b);
        else if (bgr == kColourBlue)
            colour = QColor(0x7a, 0xa7, 0xff);
    }
    // Edits draw with Text, labels with WindowText, the combo box's shown item with ButtonText.
    // Disabled text keeps the style's grey.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (const QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
            palette.setColor(group, role, colour);
    control->setPalette(palette);
}

unsigned textColour(const QWidget* control) {
    const QColor colour = control->palette().color(QPalette::Active, QPalette::Text);
    return unsigned(colour.red()) | unsigned(colour.green()) << 8 | unsigned(colour.blue()) << 16;
}

QWidget* MainWindow::fieldWidget(Field field) const {
    switch (field) {
    case Field::Date:
        return 日期框1;
    case Field::Category:
        return 收支类别组合框1;
    case Field::Reason:
        return 原因编辑框;
    case Field::Amount:
        return 发生金额编辑框1;
    case Field::Remark:
        break;
    }
    return 备注编辑框2;
}

QDateTime MainWindow::entryDate() const {
    return 日期框1->dateTime();
}

void MainWindow::setEntryDate(const QDateTime& when) {
    日期框1->setDateTime(when);
}

int MainWindow::categoryIndex() const {
    return 收支类别组合框1->currentIndex();
}

void MainWindow::setCategoryIndex(int index) {
    收支类别组合框1->setCurrentIndex(index);
}

QString MainWindow::categoryText() const {
    // The stored form, never the shown item: in English the item reads "Expense".
    switch (收支类别组合框1->currentIndex()) {
    case 0:
        return QString::fromUtf8(kIncome);
    case 1:
        return QString::fromUtf8(kExpense);
    default:
        return QString();
    }
}

QString MainWindow::fieldText(Field field) const {
    switch (field) {
    case Field::Date:
        return 日期框1->text();
    case Field::Category:
        return categoryText();
    case Field::Reason:
        return 原因编辑框->text();
    case Field::Amount:
        return 发生金额编辑框1->text();
    case Field::Remark:
        break;
    }
    return 备注编辑框2->toPlainText();
}

void MainWindow::setFieldText(Field field, const QString& text) {
    switch (field) {
    case Field::Reason:
        return 原因编辑框->setText(text);
    case Field::Amount:
        return 发生金额编辑框1->setText(text);
    case Field::Remark:
        return 备注编辑框2->setPlainText(text);
    case Field::Date:
    case Field::Category:
        break; // set through setEntryDate and setCategoryIndex
    }
}

void MainWindow::setCategoryColour(unsigned bgr) {
    setTextColour(发生金额编辑框1, bgr);
    setTextColour(收支类别组合框1, bgr);
}

void MainWindow::focusField(Field field) {
    fieldWidget(field)->setFocus(Qt::OtherFocusReason);
}

void MainWindow::pointOutField(Field field, const QString& note, int ms) {
    QWidget* control = fieldWidget(field);
    control->setFocus(Qt::OtherFocusReason);
    const QPoint below = control->mapToGlobal(QPoint(0, control->height()));
    QToolTip::showText(below, note, control, QRect(), ms);
}

void MainWindow::fitControlsToWidth() {
    // Widths are computed against 30.0 and truncated, as every computed size in the program is.
    超级列表框1->move(10, 超级列表框1->y());
    int outerWidth = frameGeometry().width();
    超级列表框1->resize(static_cast<int>(outerWidth - 30.0), 超级列表框1->height());
    选择夹1->move(10, 选择夹1->y());
    outerWidth = frameGeometry().width();
    选择夹1->resize(static_cast<int>(outerWidth - 30.0), 选择夹1->height());
}

ViewWindows& MainWindow::viewWindows() {
    if (!m_viewWindows)
        m_viewWindows = new ViewWindows(this);
    return *m_viewWindows;
}
