#include "app/event_table.h"

#include "app/app_lifecycle.h"
#include "ledger/password_settings.h"
#include "ui/clickable_label.h"
#include "ui/data_menu_commands.h"
#include "ui/entry_panel.h"
#include "ui/filter_dialog.h"
#include "ui/help_links.h"
#include "ui/help_windows.h"
#include "ui/ledger_print.h"
#include "ui/ledger_list.h"
#include "ui/ledger_list_routines.h"
#include "ui/main_window.h"
#include "ui/program.h"
#include "ui/record_commands.h"
#include "ui/statistics_window.h"

#include <QAction>
#include <QComboBox>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>

namespace {

using Routine = void (*)(Program&);

// Each handler keeps its own copy of the Program: it only holds references, and the caller's
// copy may be gone before the window is.
template <typename Sender, typename Signal>
void on(Program& p, Sender* source, Signal event, Routine routine) {
    QObject::connect(source, event, &p.window, [own = Program(p), routine]() mutable { routine(own); });
}

// The password command works on the ledger alone.
void passwordSettings(Program& p) {
    PasswordSettings(p.state, p.ledger, p.toolkit);
}

} // namespace

void WireEventTable(Program& p) {
    MainWindow& w = p.window;
    // The window's created event is run by start-up itself: InitialiseMainWindow.
    w.mayClose = [own = Program(p)]() mutable { return ConfirmWindowClose(own); };
    w.aboutToBeDestroyed = [own = Program(p)]() mutable { CloseLedgerOnDestroy(own); };
    w.sizeChanged = [own = Program(p)]() mutable { RelayoutMainWindow(own); };
    // The window has had its size since it was made: lay it out for that size now, before
    // start-up fits the list's columns to the list's width.
    RelayoutMainWindow(p);

    on(p, w.超级列表框1, &LedgerListView::currentRowChanged, LoadCurrentRow);
    on(p, w.收支类别组合框1, &QComboBox::activated, ApplyCategoryColour); // the user's choice only

    on(p, w.按钮1, &QPushButton::clicked, SaveRecord);
    on(p, w.保存记录菜单项, &QAction::triggered, SaveRecord);
    on(p, w.按钮3, &QPushButton::clicked, ModifyRecord);
    on(p, w.修改记录菜单项, &QAction::triggered, ModifyRecord);
    on(p, w.按钮2, &QPushButton::clicked, DeleteCheckedRecords);
    on(p, w.删除钩选数据菜单项, &QAction::triggered, DeleteCheckedRecords);
    on(p, w.按钮4, &QPushButton::clicked, passwordSettings);
    on(p, w.密码设置菜单项, &QAction::triggered, passwordSettings);
    on(p, w.按钮5, &QPushButton::clicked, ShowAboutBox);
    on(p, w.关于菜单项, &QAction::triggered, ShowAboutBox);
    on(p, w.退出菜单项, &QAction::triggered, ExitProgram);
    on(p, w.查找与筛选菜单项, &QAction::triggered, ShowFilterDialog);
    on(p, w.收支统计菜单项, &QAction::triggered, ShowStatisticsWindow);
    on(p, w.恢复默认顺序菜单项, &QAction::triggered, RestoreDefaultListOrder);
    ListFollowsLedger(p);
    on(p, w.导出菜单项, &QAction::triggered, ExportLedger);
    on(p, w.导入菜单项, &QAction::triggered, ImportBills);
    on(p, w.从备份恢复菜单项, &QAction::triggered, RestoreFromBackup);
    on(p, w.打印菜单项, &QAction::triggered, PrintLedgerList);
    on(p, w.导出PDF菜单项, &QAction::triggered, ExportLedgerListPdf);
    on(p, w.列表删除键, &QShortcut::activated, DeleteCheckedRecords);
    on(p, w.帮助文档菜单项, &QAction::triggered, ShowHelpDocument);
    on(p, w.快捷键菜单项, &QAction::triggered, ShowShortcutTable);
    on(p, w.帮助关于菜单项, &QAction::triggered, ShowAboutBox);

    on(p, w.标签6, &ClickableLabel::leftReleased, OpenSupportPage);
    on(p, w.图片框1, &ClickableLabel::leftReleased, OpenSupportPage);
}

void RelayoutMainWindow(Program& p) {
    MainWindow& w = p.window;
    // Widths are computed against 30.0 and truncated, as every computed size in the program is.
    w.超级列表框1->move(10, w.超级列表框1->y());
    int outerWidth = w.frameGeometry().width();
    w.超级列表框1->resize(static_cast<int>(outerWidth - 30.0), w.超级列表框1->height());
    w.选择夹1->move(10, w.选择夹1->y());
    outerWidth = w.frameGeometry().width();
    w.选择夹1->resize(static_cast<int>(outerWidth - 30.0), w.选择夹1->height());
}
