// The main window's menu bar, and which menu item, button or key runs each command.
#include "ui/window/main_window.h"

#include "ui/window/clickable_label.h"
#include "ui/window/control_helpers.h"
#include "ui/list/list.h"
#include "ui/window/ui_language.h"

#include <QActionGroup>
#include <QComboBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

void MainWindow::buildMenu() {
    超级菜单1 = named(menuBar(), "超级菜单1");
    功能菜单 = named(超级菜单1->addMenu(tr("功能")), "功能菜单");
    const auto item = [this](const QString& text, const char* name) {
        return named(功能菜单->addAction(text), name);
    };
    密码设置菜单项 = item(tr("密码设置"), "密码设置菜单项");
    修改记录菜单项 = item(tr("修改记录"), "修改记录菜单项");
    删除钩选数据菜单项 = item(tr("删除钩选数据"), "删除钩选数据菜单项");
    保存记录菜单项 = item(tr("保存记录"), "保存记录菜单项");
    功能菜单->addSeparator();
    关于菜单项 = item(tr("关于"), "关于菜单项");
    退出菜单项 = item(tr("退出"), "退出菜单项");

    // Views of the ledger, after 功能.
    查看菜单 = named(超级菜单1->addMenu(tr("查看")), "查看菜单");
    查找与筛选菜单项 = named(查看菜单->addAction(tr("查找与筛选…")), "查找与筛选菜单项");
    查找与筛选菜单项->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    收支统计菜单项 = named(查看菜单->addAction(tr("收支统计…")), "收支统计菜单项");
    收支统计菜单项->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
    恢复默认顺序菜单项 = named(查看菜单->addAction(tr("恢复默认顺序")), "恢复默认顺序菜单项");
    buildLanguageMenu();
    // Entries in and out, after 查看.
    数据菜单 = named(超级菜单1->addMenu(tr("数据")), "数据菜单");
    导出菜单项 = named(数据菜单->addAction(tr("导出…")), "导出菜单项");
    导入菜单项 = named(数据菜单->addAction(tr("导入…")), "导入菜单项");
    数据菜单->addSeparator();
    从备份恢复菜单项 = named(数据菜单->addAction(tr("从备份恢复…")), "从备份恢复菜单项");
    数据菜单->addSeparator();
    打印菜单项 = named(数据菜单->addAction(tr("打印…")), "打印菜单项");
    打印菜单项->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    导出PDF菜单项 = named(数据菜单->addAction(tr("导出 PDF…")), "导出PDF菜单项");
    // What the ledger holds besides its entries, after 数据 (查看 only looks at entries).
    管理菜单 = named(超级菜单1->addMenu(tr("管理")), "管理菜单");
    分类菜单项 = named(管理菜单->addAction(tr("分类…")), "分类菜单项");
    预算菜单项 = named(管理菜单->addAction(tr("预算…")), "预算菜单项");
    定期记账菜单项 = named(管理菜单->addAction(tr("定期记账…")), "定期记账菜单项");
    buildHelpMenu();

    // The menu's title carries no mnemonic, so F10 opens it from the keyboard.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { 超级菜单1->setActiveAction(功能菜单->menuAction()); });
}

// 帮助 at the right end of the bar; the 功能 menu keeps its own 关于.
void MainWindow::buildHelpMenu() {
    帮助菜单 = named(超级菜单1->addMenu(tr("帮助")), "帮助菜单");
    帮助文档菜单项 = named(帮助菜单->addAction(tr("帮助文档")), "帮助文档菜单项");
    帮助文档菜单项->setShortcut(QKeySequence(Qt::Key_F1));
    快捷键菜单项 = named(帮助菜单->addAction(tr("快捷键")), "快捷键菜单项");
    帮助菜单->addSeparator();
    帮助关于菜单项 = named(帮助菜单->addAction(tr("关于")), "帮助关于菜单项");
}

// In Chinese the submenu names itself in English too, so whoever cannot read Chinese still finds
// it; each language is named in its own. The check shows the language the next start will use.
void MainWindow::buildLanguageMenu() {
    语言菜单 = named(查看菜单->addMenu(tr("语言 / Language")), "语言菜单");
    中文菜单项 = named(语言菜单->addAction(QString::fromUtf8("中文")), "中文菜单项");
    英文菜单项 = named(语言菜单->addAction(QStringLiteral("English")), "英文菜单项");
    auto* group = new QActionGroup(语言菜单);
    group->setExclusive(true);
    for (QAction* a : {中文菜单项, 英文菜单项}) {
        a->setCheckable(true);
        group->addAction(a);
    }
    showNextStartLanguage(LanguageForThisRun(LanguageSettingsFile()));
}

void MainWindow::showNextStartLanguage(UiLanguage language) {
    (language == UiLanguage::English ? 英文菜单项 : 中文菜单项)->setChecked(true);
}

void MainWindow::onCommand(Command command, std::function<void()> handler) {
    const auto run = [handler = std::move(handler)] { handler(); };
    const auto action = [&](QAction* a) { connect(a, &QAction::triggered, this, run); };
    const auto button = [&](QPushButton* b) { connect(b, &QPushButton::clicked, this, run); };
    switch (command) {
    case Command::Save:
        return button(按钮1), action(保存记录菜单项);
    case Command::Modify:
        return button(按钮3), action(修改记录菜单项);
    case Command::DeleteChecked:
        connect(列表删除键, &QShortcut::activated, this, run);
        return button(按钮2), action(删除钩选数据菜单项);
    case Command::Password:
        return button(按钮4), action(密码设置菜单项);
    case Command::About:
        return button(按钮5), action(关于菜单项), action(帮助关于菜单项);
    case Command::Exit:
        return action(退出菜单项);
    case Command::ChooseChinese:
        return action(中文菜单项);
    case Command::ChooseEnglish:
        return action(英文菜单项);
    case Command::FindAndFilter:
        return action(查找与筛选菜单项);
    case Command::Statistics:
        return action(收支统计菜单项);
    case Command::RestoreDefaultOrder:
        return action(恢复默认顺序菜单项);
    case Command::Export:
        return action(导出菜单项);
    case Command::Import:
        return action(导入菜单项);
    case Command::Restore:
        return action(从备份恢复菜单项);
    case Command::Print:
        return action(打印菜单项);
    case Command::ExportPdf:
        return action(导出PDF菜单项);
    case Command::Categories:
        return action(分类菜单项);
    case Command::Budgets:
        return action(预算菜单项);
    case Command::Recurring:
        return action(定期记账菜单项);
    case Command::HelpDocument:
        return action(帮助文档菜单项);
    case Command::Shortcuts:
        return action(快捷键菜单项);
    case Command::SupportPage:
        connect(标签6, &ClickableLabel::leftReleased, this, run);
        connect(图片框1, &ClickableLabel::leftReleased, this, run);
        return;
    case Command::CurrentRowChanged:
        connect(超级列表框1, &LedgerListView::currentRowChanged, this, run);
        return;
    case Command::CategoryChosen:
        connect(收支类别组合框1, &QComboBox::activated, this, run); // the user's choice only
        return;
    }
}
