<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>DataDialogs</name>
    <message>
        <source>CSV 文件（UTF-8，Excel/WPS 可打开） (*.csv)</source>
        <translation>CSV file (UTF-8, opens in Excel/WPS) (*.csv)</translation>
    </message>
    <message>
        <source>Excel 工作簿 (*.xlsx)</source>
        <translation>Excel workbook (*.xlsx)</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>列表现在只显示 %1 条账目（账本共有 %2 条）。要导出哪些？</source>
        <translation>The list now shows %1 of the ledger&apos;s %2 entries. Which do you want to export?</translation>
    </message>
    <message>
        <source>全部账目</source>
        <translation>All entries</translation>
    </message>
    <message>
        <source>只导出列表中显示的</source>
        <translation>Only those in the list</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>导出账目</source>
        <translation>Export Entries</translation>
    </message>
    <message>
        <source>账目.csv</source>
        <translation>entries.csv</translation>
    </message>
    <message>
        <source>正在导出…</source>
        <translation>Exporting…</translation>
    </message>
    <message>
        <source>导入账单</source>
        <translation>Import a Bill</translation>
    </message>
    <message>
        <source>账单 (*.csv *.txt *.xlsx);;所有文件 (*)</source>
        <translation>Bills (*.csv *.txt *.xlsx);;All files (*)</translation>
    </message>
    <message>
        <source>选择账本文件</source>
        <translation>Choose a Ledger File</translation>
    </message>
    <message>
        <source>账本文件 (*.edb);;所有文件 (*)</source>
        <translation>Ledger files (*.edb);;All files (*)</translation>
    </message>
</context>
<context>
    <name>DataMenuCommands</name>
    <message>
        <source>导出文件名须以 .csv 或 .xlsx 结尾。没有生成任何文件。</source>
        <translation>The export file name must end in .csv or .xlsx. No file was written.</translation>
    </message>
    <message>
        <source>已导出 %1 条账目到“%2”。</source>
        <translation>Entries exported to “%2”: %1.</translation>
    </message>
    <message>
        <source>导出已取消，没有生成文件。</source>
        <translation>Export canceled; no file was written.</translation>
    </message>
    <message>
        <source>没有可导入的账目（跳过 %1 条）。账本没有改动。</source>
        <translation>There are no entries to import (skipped: %1). The ledger is unchanged.</translation>
    </message>
    <message>
        <source>已导入 %1 条账目，跳过 %2 条。</source>
        <translation>Entries imported: %1, skipped: %2.</translation>
    </message>
    <message>
        <source>这份账本设有密码，请输入它的密码：</source>
        <translation>This ledger has a password. Please enter it:</translation>
    </message>
    <message>
        <source>请输入密码：</source>
        <translation>Enter the password:</translation>
    </message>
    <message>
        <source>“%1”中有 %2 条账目。恢复后，当前账本（%3 条）将被它替换；替换前会先备份当前账本。确定要恢复吗？</source>
        <translation>Entries in “%1”: %2. The restore replaces the current ledger (entries: %3) with it; the current ledger is backed up first. Restore now?</translation>
    </message>
    <message>
        <source>已恢复，账本现有 %1 条账目。</source>
        <translation>Restored. Entries in the ledger: %1.</translation>
    </message>
    <message>
        <source>恢复前的账本没有密码，它的副本未加密，保存在“%1”；不再需要时请自行删除。</source>
        <translation> The ledger before the restore had no password: its copy is not encrypted and is kept in “%1”. Please delete it yourself when you no longer need it.</translation>
    </message>
</context>
<context>
    <name>EntryPanel</name>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>HelpDocumentWindow</name>
    <message>
        <source>帮助文档</source>
        <translation>Help Contents</translation>
    </message>
    <message>
        <source>在帮助中查找</source>
        <translation>Find in the help</translation>
    </message>
    <message>
        <source>上一个</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一个</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>查找：</source>
        <translation>Find:</translation>
    </message>
    <message>
        <source>帮助中找不到“%1”。</source>
        <translation>“%1” was not found in the help.</translation>
    </message>
</context>
<context>
    <name>HelpLinks</name>
    <message>
        <source>关于本系统   </source>
        <translation>About This Program   </translation>
    </message>
    <message>
        <source>使用说明：1.初试密码为空，第一次使用请自行修改密码；2.数据录入，输入相关帐目记录后保存即可；3.修改记录，选择上列表后，修改你所要求的数据，然后按修改记录；4.删除数据，勾选上列项目删除您不需要的数据项目，删除后永不可恢复，请谨慎操作！</source>
        <translation>How to use: 1. The initial password is empty; please set your own on first use. 2. Data entry: type in the entry and save it. 3. Modify: select an entry in the list above, change what you need, then press Modify. 4. Delete: check the entries above you no longer need and delete them. Deleted entries can never be recovered, so take care!</translation>
    </message>
</context>
<context>
    <name>HelpWindows</name>
    <message>
        <source>在列表、各输入框和按钮之间移动</source>
        <translation>Move between the list, the fields and the buttons</translation>
    </message>
    <message>
        <source>在单行输入框、日期框或类别框中：保存记录</source>
        <translation>In a one-line field, the date box or the type box: save the entry</translation>
    </message>
    <message>
        <source>↓ / ↑，Enter</source>
        <translation>↓ / ↑, Enter</translation>
    </message>
    <message>
        <source>原因框中：在用过的原因里选一个，Enter 填入；没有选时 Enter 照常保存记录，Esc 关闭提示</source>
        <translation>In the reason box: pick one of the reasons used before and Enter fills it in; with none picked Enter saves the entry as usual; Esc closes the list</translation>
    </message>
    <message>
        <source>空格</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>列表中：勾选或取消勾选当前行</source>
        <translation>In the list: check or uncheck the current row</translation>
    </message>
    <message>
        <source>列表中：删除钩选数据（先询问）；输入框中：删除字符</source>
        <translation>In the list: delete the checked entries (asks first); in a field: delete characters</translation>
    </message>
    <message>
        <source>数字键</source>
        <translation>Digit keys</translation>
    </message>
    <message>
        <source>日期框中：从光标处改写日期</source>
        <translation>In the date box: overwrite the date from the cursor on</translation>
    </message>
    <message>
        <source>打开“功能”菜单</source>
        <translation>Open the “File” menu</translation>
    </message>
    <message>
        <source>移到菜单栏</source>
        <translation>Go to the menu bar</translation>
    </message>
    <message>
        <source>查找与筛选</source>
        <translation>Find and filter</translation>
    </message>
    <message>
        <source>收支统计</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>打印（主窗口打印列表，收支统计窗口打印所显示的统计）</source>
        <translation>Print (the main window prints the list, the statistics window the statistics it shows)</translation>
    </message>
    <message>
        <source>收支统计窗口中：切换按月、按年、按原因</source>
        <translation>In the statistics window: switch between by month, by year and by reason</translation>
    </message>
    <message>
        <source>帮助文档</source>
        <translation>Help contents</translation>
    </message>
    <message>
        <source>帮助文档窗口中：查找；Enter 下一个，Shift+Enter 上一个</source>
        <translation>In the help window: find; Enter for the next, Shift+Enter for the previous</translation>
    </message>
    <message>
        <source>关闭查找与筛选、收支统计和帮助窗口</source>
        <translation>Close the Find and Filter, Statistics and help windows</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>LanguageChoice</name>
    <message>
        <source>无法把界面语言保存到“%1”，下次启动时界面语言不变。</source>
        <translation>The interface language could not be saved to “%1”. The next start keeps the language as it was.</translation>
    </message>
    <message>
        <source>界面语言将在下次启动时更改。</source>
        <translation>The interface language changes at the next start.</translation>
    </message>
</context>
<context>
    <name>LedgerMessages</name>
    <message>
        <source>无法打开账本文件“%1”：它不是本程序的账本文件。文件没有被改动。</source>
        <translation>Cannot open the ledger file “%1”: it is not a ledger file of this program. The file was not changed.</translation>
    </message>
    <message>
        <source>无法打开账本文件“%1”：文件已损坏。文件没有被改动，请用备份恢复。</source>
        <translation>Cannot open the ledger file “%1”: the file is damaged. The file was not changed; please restore it from a backup.</translation>
    </message>
    <message>
        <source>无法打开账本文件“%1”：它在本程序之外被改动过（有记录被删除、回退或字段被改名）。为安全起见没有打开，文件保持原样。请用备份恢复。</source>
        <translation>Cannot open the ledger file “%1”: it was changed outside this program (entries were deleted or rolled back, or fields renamed). To be safe it was not opened and the file stays as it is. Please restore it from a backup.</translation>
    </message>
    <message>
        <source>无法打开账本文件“%1”：它由更新版本的程序创建，请升级本程序后再打开。</source>
        <translation>Cannot open the ledger file “%1”: it was made by a newer version of the program. Please update this program, then open it again.</translation>
    </message>
    <message>
        <source>账本文件“%1”正被另一个运行中的本程序使用。请先关闭那个程序再试。</source>
        <translation>The ledger file “%1” is in use by another running copy of this program. Please close that one first and try again.</translation>
    </message>
    <message>
        <source>无法创建或读取账本文件“%1”。请检查文件夹是否存在、是否有读写权限。</source>
        <translation>Cannot create or read the ledger file “%1”. Please check that the folder exists and that you may read and write in it.</translation>
    </message>
    <message>
        <source>磁盘空间已满，无法写入账本文件“%1”。本次操作没有保存。</source>
        <translation>The disk is full; the ledger file “%1” cannot be written. This change was not saved.</translation>
    </message>
    <message>
        <source>账本文件“%1”是只读的，无法写入。本次操作没有保存。</source>
        <translation>The ledger file “%1” is read-only and cannot be written. This change was not saved.</translation>
    </message>
    <message>
        <source>当前没有打开的账本文件，本次操作没有保存。请重新启动程序。</source>
        <translation>No ledger file is open, so this change was not saved. Please restart the program.</translation>
    </message>
    <message>
        <source>账本文件“%1”中找不到这条记录，本次操作没有保存。</source>
        <translation>This entry cannot be found in the ledger file “%1”. This change was not saved.</translation>
    </message>
    <message>
        <source>写入账本文件“%1”失败，本次操作没有保存。</source>
        <translation>Writing the ledger file “%1” failed. This change was not saved.</translation>
    </message>
    <message>
        <source>备份文件夹“%1”是一个链接，为安全起见不使用它</source>
        <translation>the backup folder “%1” is a link, so for safety it is not used</translation>
    </message>
    <message>
        <source>无法创建备份文件夹“%1”</source>
        <translation>the backup folder “%1” cannot be created</translation>
    </message>
    <message>
        <source>无法使用备份文件夹“%1”</source>
        <translation>the backup folder “%1” cannot be used</translation>
    </message>
    <message>
        <source>同一时刻的备份过多</source>
        <translation>too many backups at the same moment</translation>
    </message>
    <message>
        <source>磁盘已满</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>备份文件夹无法写入</source>
        <translation>the backup folder cannot be written</translation>
    </message>
    <message>
        <source>写入备份文件时出错</source>
        <translation>writing the backup file failed</translation>
    </message>
    <message>
        <source>无法创建账本备份（%1）。这次修改之前没有留下备份。</source>
        <translation>The ledger could not be backed up (%1). No backup was left before this change.</translation>
    </message>
    <message>
        <source>密码不正确，无法打开“%1”。账本没有改动。</source>
        <translation>Wrong password; “%1” cannot be opened. The ledger is unchanged.</translation>
    </message>
    <message>
        <source>“%1”不是本程序的账本文件，无法恢复。账本没有改动。</source>
        <translation>“%1” is not a ledger file of this program and cannot be restored. The ledger is unchanged.</translation>
    </message>
    <message>
        <source>“%1”已损坏，无法恢复。账本没有改动。</source>
        <translation>“%1” is damaged and cannot be restored. The ledger is unchanged.</translation>
    </message>
    <message>
        <source>%1账本没有改动。</source>
        <translation>%1 The ledger is unchanged.</translation>
    </message>
    <message>
        <source>恢复后的账本无法打开（%1），原来的账本也没能换回。原来的账本保存在“%2”，请退出程序后把它改名为“%3”。</source>
        <translation>The restored ledger cannot be opened (%1), and the original ledger could not be put back either. The original ledger is kept in “%2”; please quit the program and rename it to “%3”.</translation>
    </message>
    <message>
        <source>恢复后的账本无法打开（%1）。原来的账本已换回，但现在无法打开，请重新启动程序。</source>
        <translation>The restored ledger cannot be opened (%1). The original ledger was put back but cannot be opened now; please restart the program.</translation>
    </message>
    <message>
        <source>恢复后的账本无法打开（%1），已换回原来的账本。</source>
        <translation>The restored ledger cannot be opened (%1); the original ledger was put back.</translation>
    </message>
    <message>
        <source>“%1”就是当前正在使用的账本，不需要恢复。</source>
        <translation>“%1” is the ledger in use now; there is nothing to restore.</translation>
    </message>
    <message>
        <source>找不到文件“%1”。账本没有改动。</source>
        <translation>The file “%1” cannot be found. The ledger is unchanged.</translation>
    </message>
    <message>
        <source>无法复制“%1”（%2）。账本没有改动。</source>
        <translation>“%1” cannot be copied (%2). The ledger is unchanged.</translation>
    </message>
    <message>
        <source>无法先备份当前账本（%1），恢复没有进行。账本没有改动。</source>
        <translation>The current ledger could not be backed up first (%1), so nothing was restored. The ledger is unchanged.</translation>
    </message>
    <message>
        <source>无法用备份替换账本文件“%1”。账本没有改动。</source>
        <translation>The ledger file “%1” could not be replaced with the backup. The ledger is unchanged.</translation>
    </message>
</context>
<context>
    <name>LedgerPrint</name>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>%1 至 %2</source>
        <translation>%1 to %2</translation>
    </message>
    <message>
        <source>至 %1</source>
        <translation>up to %1</translation>
    </message>
    <message>
        <source>%1 起</source>
        <translation>from %1</translation>
    </message>
    <message>
        <source>关键字“%1”</source>
        <translation>Keyword “%1”</translation>
    </message>
    <message>
        <source>类别：%1</source>
        <translation>Type: %1</translation>
    </message>
    <message>
        <source>分类：%1</source>
        <translation>Category: %1</translation>
    </message>
    <message>
        <source>日期：%1</source>
        <translation>Date: %1</translation>
    </message>
    <message>
        <source>金额：%1</source>
        <translation>Amount: %1</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>账本：</source>
        <translation>Ledger: </translation>
    </message>
    <message>
        <source>[Velmora]Orvandel 收支账目</source>
        <translation>[Velmora]Orvandel Entries</translation>
    </message>
    <message>
        <source>筛选：</source>
        <translation>Filter: </translation>
    </message>
    <message>
        <source>范围：全部账目</source>
        <translation>Scope: all entries</translation>
    </message>
    <message>
        <source>打印日期：</source>
        <translation>Printed: </translation>
    </message>
    <message>
        <source>收支账目-%1.pdf</source>
        <translation>entries-%1.pdf</translation>
    </message>
    <message>
        <source>导出 PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>PDF 文件 (*.pdf)</source>
        <translation>PDF files (*.pdf)</translation>
    </message>
</context>
<context>
    <name>LedgerStart</name>
    <message>
        <source>请输入数据库密码，不设置为空</source>
        <translation>Enter a database password, or leave it empty for none</translation>
    </message>
    <message>
        <source>是否需要设置密码？</source>
        <translation>Set a Password?</translation>
    </message>
    <message>
        <source>[Tazrin]提醒您：数据库已加密，请输入正确密码。</source>
        <translation>[Tazrin] Note: the database is encrypted. Please enter the correct password.</translation>
    </message>
    <message>
        <source>请输入密码：</source>
        <translation>Enter the password:</translation>
    </message>
    <message>
        <source>正在将账本升级到新的文件格式，请稍候…</source>
        <translation>Moving the ledger to the new file format, please wait…</translation>
    </message>
</context>
<context>
    <name>ListFilter</name>
    <message>
        <source>已筛选：显示 %1 / 共 %2 条</source>
        <translation>Filtered: %1 of %2 shown</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>发生时间：</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>原 因：</source>
        <translation>Reason:</translation>
    </message>
    <message>
        <source>收支类别：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>发生金额：</source>
        <translation>Amount:</translation>
    </message>
    <message>
        <source>备注：</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>暂无备注。</source>
        <translation>No note yet.</translation>
    </message>
    <message>
        <source>密码设置</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>修改记录</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>删除钩选数据</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>保存记录</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>使用帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>使用帮助图片</source>
        <translation>Help picture</translation>
    </message>
    <message>
        <source>打开使用帮助</source>
        <translation>Open the help</translation>
    </message>
    <message>
        <source>程序简介</source>
        <translation>About the program</translation>
    </message>
    <message>
        <source>收支记录列表</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>数据录入</source>
        <translation>Data entry</translation>
    </message>
    <message>
        <source>功能</source>
        <translation>File</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>查看</source>
        <translation>View</translation>
    </message>
    <message>
        <source>查找与筛选…</source>
        <translation>Find and Filter…</translation>
    </message>
    <message>
        <source>收支统计…</source>
        <translation>Statistics…</translation>
    </message>
    <message>
        <source>恢复默认顺序</source>
        <translation>Restore Default Order</translation>
    </message>
    <message>
        <source>数据</source>
        <translation>Data</translation>
    </message>
    <message>
        <source>导出…</source>
        <translation>Export…</translation>
    </message>
    <message>
        <source>导入…</source>
        <translation>Import…</translation>
    </message>
    <message>
        <source>从备份恢复…</source>
        <translation>Restore from Backup…</translation>
    </message>
    <message>
        <source>打印…</source>
        <translation>Print…</translation>
    </message>
    <message>
        <source>导出 PDF…</source>
        <translation>Export PDF…</translation>
    </message>
    <message>
        <source>管理</source>
        <translation>Manage</translation>
    </message>
    <message>
        <source>分类…</source>
        <translation>Categories…</translation>
    </message>
    <message>
        <source>预算…</source>
        <translation>Budgets…</translation>
    </message>
    <message>
        <source>定期记账…</source>
        <translation>Recurring Entries…</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>帮助文档</source>
        <translation>Help Contents</translation>
    </message>
    <message>
        <source>快捷键</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
</context>
<context>
    <name>PasswordSettings</name>
    <message>
        <source>请先输入旧密码：</source>
        <translation>Please enter the old password first:</translation>
    </message>
    <message>
        <source>旧密码</source>
        <translation>Old Password</translation>
    </message>
    <message>
        <source>请在输入新密码。</source>
        <translation>Please enter the new password.</translation>
    </message>
    <message>
        <source>新密码</source>
        <translation>New Password</translation>
    </message>
    <message>
        <source>请再次输入新密码。</source>
        <translation>Please enter the new password again.</translation>
    </message>
    <message>
        <source>两次输入的新密码不一致，密码没有改变。</source>
        <translation>The two new passwords differ; the password was not changed.</translation>
    </message>
</context>
<context>
    <name>PrintSheet</name>
    <message>
        <source>第 %1 页，共 %2 页</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>正在导出 PDF…</source>
        <translation>Exporting PDF…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>导出 PDF</source>
        <translation>Export PDF</translation>
    </message>
    <message>
        <source>无法写入文件“%1”。请检查文件夹是否存在、是否有写入权限以及磁盘空间是否足够。</source>
        <translation>The file “%1” cannot be written. Please check that the folder exists, that you may write in it and that the disk has enough space.</translation>
    </message>
</context>
<context>
    <name>RecordCommands</name>
    <message>
        <source>请选择收支类别。</source>
        <translation>Please choose the type.</translation>
    </message>
    <message>
        <source>请填写原因。</source>
        <translation>Please fill in the reason.</translation>
    </message>
    <message>
        <source>请填写金额。</source>
        <translation>Please fill in the amount.</translation>
    </message>
    <message>
        <source>请填写备注。</source>
        <translation>Please fill in the note.</translation>
    </message>
</context>
<context>
    <name>ShortcutTableWindow</name>
    <message>
        <source>快捷键</source>
        <translation>Keyboard Shortcuts</translation>
    </message>
    <message>
        <source>按键</source>
        <translation>Key</translation>
    </message>
    <message>
        <source>作用</source>
        <translation>Action</translation>
    </message>
</context>
<context>
    <name>StatementCardSwitch</name>
    <message>
        <source>按储蓄卡读取：收入为正，支出为负</source>
        <translation>Read as a debit card: income positive, expenses negative</translation>
    </message>
    <message>
        <source>按信用卡读取：消费为正，退款和还款为负</source>
        <translation>Read as a credit card: purchases positive, refunds and repayments negative</translation>
    </message>
    <message>
        <source>程序按标题和列名判断是储蓄卡还是信用卡；判断错了可以在这里改</source>
        <translation>The program tells a debit card from a credit card by the title and the column names; if it guessed wrong, change it here</translation>
    </message>
</context>
<context>
    <name>StatusBarParts</name>
    <message>
        <source>状态条</source>
        <translation>Status bar</translation>
    </message>
</context>
<context>
    <name>TotalsBar</name>
    <message>
        <source>当前记录数：</source>
        <translation>Entries: </translation>
    </message>
    <message>
        <source>收入总金额：</source>
        <translation>Income: </translation>
    </message>
    <message>
        <source>支出总金额：</source>
        <translation>Expense: </translation>
    </message>
    <message>
        <source>收支后余额：</source>
        <translation>Balance: </translation>
    </message>
</context>
</TS>
