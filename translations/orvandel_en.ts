<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>AppTexts</name>
    <message>
        <source>请问您是否真的确定退出[Velmora]Orvandel？</source>
        <translation>Do you really want to quit [Velmora]Orvandel?</translation>
    </message>
    <message>
        <source>请问您是否真的确定退出[Velmora]Orvandel</source>
        <translation>Do you really want to quit [Velmora]Orvandel</translation>
    </message>
</context>
<context>
    <name>LedgerTexts</name>
    <message>
        <source>不计收支</source>
        <translation>Not counted</translation>
    </message>
    <message>
        <source>未分类</source>
        <translation>Uncategorized</translation>
    </message>
    <message>
        <source>发生时间</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>收支类别</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>收入</source>
        <translation>Income</translation>
    </message>
    <message>
        <source>支出</source>
        <translation>Expense</translation>
    </message>
    <message>
        <source>空行</source>
        <translation>Empty line</translation>
    </message>
    <message>
        <source>没有可识别的日期</source>
        <translation>No date that can be read</translation>
    </message>
    <message>
        <source>金额不是数字</source>
        <translation>The amount is not a number</translation>
    </message>
    <message>
        <source>金额位数过多</source>
        <translation>The amount has too many digits</translation>
    </message>
    <message>
        <source>与已有账目重复</source>
        <translation>Same as an entry already in the ledger</translation>
    </message>
    <message>
        <source>含有无法保存的字符</source>
        <translation>Holds characters that cannot be saved</translation>
    </message>
    <message>
        <source>日期无法识别</source>
        <translation>Date cannot be read</translation>
    </message>
</context>
<context>
    <name>UiTexts</name>
    <message>
        <source>[Velmora]提醒您：</source>
        <translation>[Velmora] Reminder:</translation>
    </message>
    <message>
        <source>请问您是否真的确定删除此项目并无法恢复本数据吗？</source>
        <translation>Do you really want to delete this? The data cannot be recovered.</translation>
    </message>
    <message>
        <source>账本设有密码，但导出的文件不加密，任何拿到文件的人都能看到其中的账目。确定要导出吗？</source>
        <translation>The ledger has a password, but the exported file is not encrypted: anyone who gets the file can read the entries in it. Export anyway?</translation>
    </message>
    <message>
        <source>旧密码不正确。</source>
        <translation>The old password is wrong.</translation>
    </message>
    <message>
        <source>无法设置新密码。</source>
        <translation>The new password could not be set.</translation>
    </message>
    <message>
        <source>新密码不正确。</source>
        <translation>The ledger does not open with the new password.</translation>
    </message>
    <message>
        <source>成功设置。</source>
        <translation>Password set.</translation>
    </message>
    <message>
        <source>密码错误。</source>
        <translation>Wrong password.</translation>
    </message>
    <message>
        <source>输入的内容中含有无法保存的字符，请删除后再试。本次操作没有保存。</source>
        <translation>What you typed holds characters that cannot be saved. Remove them and try again. Nothing was saved.</translation>
    </message>
    <message>
        <source>点击这里查看 [Velmora]Orvandel 使用帮助与常见问题</source>
        <translation>Click here for [Velmora]Orvandel help and FAQ</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>%1：%2请用 --help 查看用法。</source>
        <translation>%1: %2 Use --help to see the usage.</translation>
    </message>
    <message>
        <source>选项“%1”不带参数。</source>
        <translation>The option “%1” takes no value.</translation>
    </message>
    <message>
        <source>选项“%1”需要给出一个文件夹，且只能给出一次。</source>
        <translation>The option “%1” needs one folder and can be given only once.</translation>
    </message>
    <message>
        <source>选项“%1”需要给出一个文件名，且只能给出一次。</source>
        <translation>The option “%1” needs one file name and can be given only once.</translation>
    </message>
    <message>
        <source>选项“%1”需要给出 debit（储蓄卡）或 credit（信用卡），且只能给出一次。</source>
        <translation>The option “%1” needs debit (debit card) or credit (credit card) and can be given only once.</translation>
    </message>
    <message>
        <source>不认识的选项“%1”。</source>
        <translation>Unknown option “%1”.</translation>
    </message>
    <message>
        <source>多余的参数“%1”。</source>
        <translation>Unexpected argument “%1”.</translation>
    </message>
    <message>
        <source>--import 和 --export 不能同时使用。</source>
        <translation>--import and --export cannot be used together.</translation>
    </message>
    <message>
        <source>--book-due 不能与 --import 或 --export 同时使用。</source>
        <translation>--book-due cannot be used together with --import or --export.</translation>
    </message>
    <message>
        <source>--yes 只用于 --import。</source>
        <translation>--yes is only for --import.</translation>
    </message>
    <message>
        <source>--with-likely-duplicates 只用于 --import。</source>
        <translation>--with-likely-duplicates is only for --import.</translation>
    </message>
    <message>
        <source>--with-neutral 只用于 --import。</source>
        <translation>--with-neutral is only for --import.</translation>
    </message>
    <message>
        <source>--statement 只用于 --import。</source>
        <translation>--statement is only for --import.</translation>
    </message>
    <message>
        <source>--password-stdin 只用于 --import、--export 或 --book-due。</source>
        <translation>--password-stdin is only for --import, --export or --book-due.</translation>
    </message>
    <message>
        <source>用法：orvandel [选项]

[Velmora]Orvandel %1，个人收支记账程序。不带选项时打开账本窗口。

选项：
  --data-dir 文件夹    账本使用这个文件夹下的 date/savedat.edb（文件夹不存在时会建立）
%4  --help               显示本说明后退出
  --version            显示版本号后退出

账本文件的位置：
  程序所在的文件夹可以写入时（便携使用，例如 U 盘上的文件夹），账本是程序旁边的
  date/savedat.edb。安装后的程序，或程序所在的文件夹不能写入时，账本在用户数据文件夹里：
    %2
  用 --data-dir 指定文件夹时，账本在那个文件夹下的 date/savedat.edb。
  复制这个文件即可备份账本；卸载程序不会删除它。

本次使用的账本：%3
</source>
        <translation>Usage: orvandel [options]

[Velmora]Orvandel %1, a personal income and expense ledger. Without options it opens the ledger window.

Options:
  --data-dir FOLDER    use date/savedat.edb in this folder as the ledger (the folder is created if missing)
%4  --help               show this help and exit
  --version            show the version number and exit

Where the ledger file is:
  When the program&apos;s folder can be written to (portable use, for example a folder on a USB stick),
  the ledger is date/savedat.edb beside the program. For an installed program, or when the program&apos;s
  folder cannot be written to, the ledger is in the user&apos;s data folder:
    %2
  With --data-dir the ledger is date/savedat.edb in that folder.
  Copy this file to back up the ledger; uninstalling the program does not delete it.

Ledger used by this run: %3
</translation>
    </message>
</context>
<context>
    <name>CsvFormat</name>
    <message>
        <source>UTF-8（带 BOM）</source>
        <translation>UTF-8 (with BOM)</translation>
    </message>
    <message>
        <source>第 %1 行的引号不配对（CSV 格式有误）。</source>
        <translation>Line %1 has an unmatched quote (the CSV format is wrong).</translation>
    </message>
    <message>
        <source>文件中的引号不配对（CSV 格式有误）。</source>
        <translation>The file has an unmatched quote (the CSV format is wrong).</translation>
    </message>
    <message>
        <source>第 %1 行有一格长于 %2 个字符，不像是账单。</source>
        <translation>Line %1 has a cell longer than %2 characters; this does not look like a bill.</translation>
    </message>
    <message>
        <source>文件中有一格长于 %1 个字符，不像是账单。</source>
        <translation>The file has a cell longer than %1 characters; this does not look like a bill.</translation>
    </message>
    <message>
        <source>第 %1 行多于 %2 列，不像是账单。</source>
        <translation>Line %1 has more than %2 columns; this does not look like a bill.</translation>
    </message>
    <message>
        <source>文件中多于 %1 列，不像是账单。</source>
        <translation>The file has more than %1 columns; this does not look like a bill.</translation>
    </message>
    <message>
        <source>文件多于 %1 行（到第 %2 行为止），不像是账单。</source>
        <translation>The file has more than %1 lines (read up to line %2); this does not look like a bill.</translation>
    </message>
    <message>
        <source>文件多于 %1 格（到第 %2 行为止），不像是账单。</source>
        <translation>The file has more than %1 cells (read up to line %2); this does not look like a bill.</translation>
    </message>
</context>
<context>
    <name>DataCommands</name>
    <message>
        <source>标准输入中的密码含有空字符（NUL），无法使用。请提供不含空字符的密码。</source>
        <translation>The password on standard input contains a null character (NUL) and cannot be used. Please give a password without null characters.</translation>
    </message>
    <message>
        <source>账本设有密码：请加上 --password-stdin，并从标准输入提供密码。</source>
        <translation>The ledger has a password: add --password-stdin and give the password on standard input.</translation>
    </message>
    <message>
        <source>账本“%1”正被打开的程序窗口使用：请先关闭窗口，再运行命令行。</source>
        <translation>The ledger “%1” is in use by an open program window: close the window first, then run the command again.</translation>
    </message>
    <message>
        <source>导出文件名须以 .csv 或 .xlsx 结尾。</source>
        <translation>The export file name must end in .csv or .xlsx.</translation>
    </message>
    <message>
        <source>已导出 %1 条账目到“%2”。</source>
        <translation>Entries exported to “%2”: %1.</translation>
    </message>
    <message>
        <source>文件编码：%1；标题行：第 %2 行</source>
        <translation>File encoding: %1; header: line %2</translation>
    </message>
    <message>
        <source>文件编码：%1；标题行：第 %2 行；识别为%3</source>
        <translation>File encoding: %1; header: line %2; recognized as %3</translation>
    </message>
    <message>
        <source>导入 第 %1 行：%2 %3 %4 %5 %6（分类：%7）</source>
        <translation>Import line %1: %2 %3 %4 %5 %6 (category: %7)</translation>
    </message>
    <message>
        <source>导入 第 %1 行：%2 %3 %4 %5 %6</source>
        <translation>Import line %1: %2 %3 %4 %5 %6</translation>
    </message>
    <message>
        <source>跳过 第 %1 行：%2</source>
        <translation>Skip line %1: %2</translation>
    </message>
    <message>
        <source>注意：账单自称共 %1 笔记录，读到 %2 笔。</source>
        <translation>Note: the bill says it holds %1 records, %2 were read.</translation>
    </message>
    <message>
        <source>--statement 只用于银行对账单，而“%1”不像银行对账单。</source>
        <translation>--statement is only for bank statements, and “%1” does not look like a bank statement.</translation>
    </message>
    <message>
        <source>--statement 只用于银行对账单，而“%1”是%2。</source>
        <translation>--statement is only for bank statements, and “%1” is a %2.</translation>
    </message>
    <message>
        <source>将导入 %1 条，跳过 %2 条（未改动账本；加上 --yes 才会导入）。</source>
        <translation>Would import: %1, skip: %2 (the ledger is unchanged; add --yes to import).</translation>
    </message>
    <message>
        <source>已导入 %1 条，跳过 %2 条。</source>
        <translation>Imported: %1, skipped: %2.</translation>
    </message>
    <message>
        <source>账本“%1”的格式较旧，未能更新，无法读取定期记账。</source>
        <translation>The ledger “%1” has an older format that could not be updated, so its recurring entries cannot be read.</translation>
    </message>
    <message>
        <source>记入：%1 %2 %3 %4 %5</source>
        <translation>Booked: %1 %2 %3 %4 %5</translation>
    </message>
    <message>
        <source>已记入 %1 条到期的定期记账。</source>
        <translation>Due recurring entries booked: %1.</translation>
    </message>
    <message>
        <source>没有要执行的命令。用 --help 查看用法。</source>
        <translation>There is no command to run. Use --help to see the usage.</translation>
    </message>
    <message>
        <source>  --export 文件        把全部账目导出到文件（.csv 或 .xlsx），不打开窗口
  --import 文件        列出将从文件（CSV）导入和跳过的行，不改动账本
  --import 文件 --yes  从文件导入账目（先自动备份账本）
  --with-likely-duplicates
                       导入时也导入“可能重复”的行（与已有账目收支类别、金额相同，
                       日期相差不超过 3 天）；只用于 --import
  --with-neutral       导入时也导入“不计收支”的行（自己账户之间的转入转出）；
                       只用于 --import
  --statement debit|credit
                       把银行对账单按储蓄卡（debit：收入为正）或信用卡（credit：消费为正）
                       读取，不论程序识别成哪一种；只用于 --import
  --book-due           记入到期的定期记账（截至今天，全部记入），每条一行输出；
                       不带这个选项时命令行从不记入定期记账
  --password-stdin     账本有密码时，从标准输入读取密码（第一行）
</source>
        <translation>  --export FILE        export all entries to the file (.csv or .xlsx) without opening a window
  --import FILE        list the lines that would be imported from the file (CSV) and those skipped,
                       without changing the ledger
  --import FILE --yes  import entries from the file (the ledger is backed up first)
  --with-likely-duplicates
                       also import the likely duplicate lines (same type and amount as an existing
                       entry, dates at most 3 days apart); only for --import
  --with-neutral       also import the not counted lines (transfers between your own accounts);
                       only for --import
  --statement debit|credit
                       read a bank statement as a debit card (debit: income is positive) or a credit
                       card (credit: spending is positive) statement, whatever the program recognized;
                       only for --import
  --book-due           book the due recurring entries (up to today, all of them), one line each;
                       without this option the command line never books recurring entries
  --password-stdin     when the ledger has a password, read it from standard input (the first line)
</translation>
    </message>
</context>
<context>
    <name>ImportKinds</name>
    <message>
        <source>支付宝账单</source>
        <translation>Alipay bill</translation>
    </message>
    <message>
        <source>微信支付账单</source>
        <translation>WeChat Pay bill</translation>
    </message>
    <message>
        <source>支付宝账单（网页版）</source>
        <translation>Alipay bill (web version)</translation>
    </message>
    <message>
        <source>储蓄卡对账单</source>
        <translation>debit card statement</translation>
    </message>
    <message>
        <source>信用卡对账单</source>
        <translation>credit card statement</translation>
    </message>
</context>
<context>
    <name>ImportPlan</name>
    <message>
        <source>原购买不在本文件，记为负的支出</source>
        <translation>the purchase is not in this file; stored as a negative expense</translation>
    </message>
    <message>
        <source>已从第 %1 行的购买中扣除</source>
        <translation>taken off the purchase on line %1</translation>
    </message>
    <message>
        <source>已全额退款</source>
        <translation>refunded in full</translation>
    </message>
    <message>
        <source>原 %1，已减去第 %2 行的退款</source>
        <translation>was %1, the refund on line %2 taken off</translation>
    </message>
    <message>
        <source>、</source>
        <comment>between line numbers</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>可能与已有账目重复：%1</source>
        <translation>Likely duplicate of an existing entry: %1</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>将导入</source>
        <translation>To import</translation>
    </message>
    <message>
        <source>已关闭/失败</source>
        <translation>Closed/failed</translation>
    </message>
    <message>
        <source>退款已抵扣</source>
        <translation>Refund taken off</translation>
    </message>
    <message>
        <source>退款（原购买不在本文件）</source>
        <translation>Refund (purchase not in this file)</translation>
    </message>
    <message>
        <source>不计收支</source>
        <translation>Not counted</translation>
    </message>
    <message>
        <source>重复</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>可能重复</source>
        <translation>Likely duplicate</translation>
    </message>
    <message>
        <source>无法读取</source>
        <translation>Unreadable</translation>
    </message>
</context>
<context>
    <name>ImportReader</name>
    <message>
        <source>文件大于 200 MB，不像是账单文件。</source>
        <translation>The file is larger than 200 MB; this does not look like a bill file.</translation>
    </message>
    <message>
        <source>这是一个压缩包（.zip），不是账单本身。支付宝和微信发来的账单压缩包有密码：请先用 App 里显示的解压密码把它解压，再导入里面的 CSV 或 .xlsx 文件。</source>
        <translation>This is a compressed archive (.zip), not the bill itself. The bill archives Alipay and WeChat send have a password: first extract it with the password shown in the app, then import the CSV or .xlsx file inside.</translation>
    </message>
    <message>
        <source>它像是 Excel 工作簿（.xlsx），但文件不完整或已损坏。请重新下载，或用表格程序打开后另存为 .xlsx 或 CSV 再导入。</source>
        <translation>It looks like an Excel workbook (.xlsx), but the file is incomplete or damaged. Please download it again, or open it in a spreadsheet program, save it as .xlsx or CSV and import that.</translation>
    </message>
    <message>
        <source>这个工作簿解压后大于 %1 MB，不像是账单文件。</source>
        <translation>This workbook is larger than %1 MB when extracted; this does not look like a bill file.</translation>
    </message>
    <message>
        <source>这个工作簿里的文字多于 %1 条，不像是账单文件。</source>
        <translation>This workbook holds more than %1 texts; this does not look like a bill file.</translation>
    </message>
    <message>
        <source>Excel 工作簿（.xlsx）</source>
        <translation>Excel workbook (.xlsx)</translation>
    </message>
    <message>
        <source>工作簿的第一个工作表是空的。</source>
        <translation>The first sheet of the workbook is empty.</translation>
    </message>
    <message>
        <source>它不是文本文件（CSV），或者编码无法识别。</source>
        <translation>It is not a text file (CSV), or its encoding cannot be recognized.</translation>
    </message>
    <message>
        <source>文件是空的。</source>
        <translation>The file is empty.</translation>
    </message>
    <message>
        <source>文件不存在。</source>
        <translation>The file does not exist.</translation>
    </message>
    <message>
        <source>它不是一个普通文件。</source>
        <translation>It is not a regular file.</translation>
    </message>
    <message>
        <source>无法读取文件（%1）。</source>
        <translation>The file cannot be read (%1).</translation>
    </message>
    <message>
        <source>这是旧版 Excel 文件（.xls）或加了密码的工作簿，无法直接读取。请用表格程序打开它，另存为不加密码的 .xlsx 或 CSV 文件后再导入。</source>
        <translation>This is an old Excel file (.xls) or a workbook with a password, which cannot be read directly. Please open it in a spreadsheet program, save it as an .xlsx or CSV file without a password and import that.</translation>
    </message>
    <message>
        <source>内存不足，无法读取这个文件。</source>
        <translation>There is not enough memory to read this file.</translation>
    </message>
</context>
<context>
    <name>LedgerExport</name>
    <message>
        <source>无法写入文件“%1”（%2）。没有生成任何文件。</source>
        <translation>Cannot write the file “%1” (%2). No file was made.</translation>
    </message>
    <message>
        <source>无法替换原文件</source>
        <translation>cannot replace the existing file</translation>
    </message>
    <message>
        <source>无法创建临时文件</source>
        <translation>cannot create a temporary file</translation>
    </message>
    <message>
        <source>同名的文件夹已存在</source>
        <translation>a folder with that name exists</translation>
    </message>
    <message>
        <source>文件夹不存在</source>
        <translation>the folder does not exist</translation>
    </message>
</context>
<context>
    <name>LedgerFilter</name>
    <message>
        <source>收入：%1</source>
        <translation>Income: %1</translation>
    </message>
    <message>
        <source>支出：%1</source>
        <translation>Expense: %1</translation>
    </message>
</context>
<context>
    <name>LedgerImport</name>
    <message>
        <source>无法导入“%1”：%2账本没有改动。</source>
        <translation>Cannot import “%1”: %2 The ledger has not changed.</translation>
    </message>
    <message>
        <source>找不到标题行。需要一行列名，至少含有日期列（如“发生时间”“交易时间”）和金额列（如“金额”“金额(元)”）。</source>
        <translation>No header line found. A line of column names is needed, with at least a date column (such as “Date”) and an amount column (such as “Amount”).</translation>
    </message>
</context>
<context>
    <name>RecurringBooking</name>
    <message>
        <source>每周一</source>
        <translation>Every Monday</translation>
    </message>
    <message>
        <source>每周二</source>
        <translation>Every Tuesday</translation>
    </message>
    <message>
        <source>每周三</source>
        <translation>Every Wednesday</translation>
    </message>
    <message>
        <source>每周四</source>
        <translation>Every Thursday</translation>
    </message>
    <message>
        <source>每周五</source>
        <translation>Every Friday</translation>
    </message>
    <message>
        <source>每周六</source>
        <translation>Every Saturday</translation>
    </message>
    <message>
        <source>每周日</source>
        <translation>Every Sunday</translation>
    </message>
    <message>
        <source>每月 %1 日</source>
        <translation>Monthly on day %1</translation>
    </message>
    <message>
        <source>每年 %1 月 %2 日</source>
        <translation>Yearly on %1/%2 (month/day)</translation>
    </message>
    <message>
        <source>每 %1 天</source>
        <translation>Every %1 days</translation>
    </message>
    <message>
        <source>%1，到 %2 为止</source>
        <translation>%1, until %2</translation>
    </message>
    <message>
        <source>%1，共 %2 次</source>
        <translation>%1, %2 times</translation>
    </message>
</context>
<context>
    <name>StatementImport</name>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
</context>
<context>
    <name>BudgetNotice</name>
    <message>
        <source>全部支出</source>
        <translation>All expenses</translation>
    </message>
    <message>
        <source>预算超支：“%1”本月已用 %2，超出预算 %3</source>
        <translation>Over budget: &quot;%1&quot; has spent %2 this month, %3 over the budget</translation>
    </message>
    <message>
        <source>预算提醒：“%1”本月已用 %2，达到预算 %3 的 %4%</source>
        <translation>Budget alert: &quot;%1&quot; has spent %2 this month, %4% of the budget of %3</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
</context>
<context>
    <name>BudgetTab</name>
    <message>
        <source>全部支出</source>
        <translation>All expenses</translation>
    </message>
    <message>
        <source>%1 已用 %2%</source>
        <translation>%1: %2% used</translation>
    </message>
    <message>
        <source>分类</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>每月预算</source>
        <translation>Monthly budget</translation>
    </message>
    <message>
        <source>本月已用</source>
        <translation>Spent this month</translation>
    </message>
    <message>
        <source>进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>剩余</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>剩余天数</source>
        <translation>Days left</translation>
    </message>
    <message>
        <source>每月金额，留空则删除</source>
        <translation>Empty to remove</translation>
    </message>
    <message>
        <source>设置预算(&amp;E)</source>
        <translation>S&amp;et budget</translation>
    </message>
    <message>
        <source>删除所选预算</source>
        <translation>Delete selected budget</translation>
    </message>
    <message>
        <source>分类(&amp;Y)：</source>
        <translation>Categor&amp;y:</translation>
    </message>
    <message>
        <source>每月金额(&amp;N)：</source>
        <translation>Mo&amp;nthly amount:</translation>
    </message>
    <message numerus="yes">
        <source>往月结果（近 %n 个月，已用 / 预算）</source>
        <translation>
            <numerusform>Past months (the last month, spent / budget)</numerusform>
            <numerusform>Past months (the last %n months, spent / budget)</numerusform>
        </translation>
    </message>
    <message>
        <source>还没有预算。选一个支出分类（或“全部支出”），填上每月金额，点“设置预算”。</source>
        <translation>No budgets yet. Choose an expense category (or &quot;All expenses&quot;), fill in the monthly amount and click &quot;Set budget&quot;.</translation>
    </message>
    <message>
        <source>本月：%1年%2月，按记录的日期统计支出。</source>
        <translation>This month: %2/%1, spending counted by the entries&apos; dates.</translation>
    </message>
    <message>
        <source>超出 %1</source>
        <translation>Over by %1</translation>
    </message>
    <message numerus="yes">
        <source>%n 天</source>
        <translation>
            <numerusform>%n day</numerusform>
            <numerusform>%n days</numerusform>
        </translation>
    </message>
    <message>
        <source>月份</source>
        <translation>Month</translation>
    </message>
</context>
<context>
    <name>CategoryTab</name>
    <message>
        <source>原因等于</source>
        <translation>Reason is</translation>
    </message>
    <message>
        <source>原因或备注含</source>
        <translation>Reason or note has</translation>
    </message>
    <message>
        <source>收支类别(&amp;K)：</source>
        <translation>Ty&amp;pe:</translation>
    </message>
    <message>
        <source>分类在原因之上：规则把原因归入分类，改动规则后旧记录也随之归类。</source>
        <translation>Categories group reasons: rules put reasons into categories, and older entries follow when a rule changes.</translation>
    </message>
    <message>
        <source>分类</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>规则</source>
        <translation>Rules</translation>
    </message>
    <message>
        <source>分类树：可把未分类的原因拖到分类上</source>
        <translation>Category tree: drag uncategorized reasons onto a category</translation>
    </message>
    <message>
        <source>添加大类(&amp;A)…</source>
        <translation>&amp;Add category…</translation>
    </message>
    <message>
        <source>添加小类(&amp;S)…</source>
        <translation>Add &amp;subcategory…</translation>
    </message>
    <message>
        <source>重命名(&amp;R)…</source>
        <translation>&amp;Rename…</translation>
    </message>
    <message>
        <source>删除(&amp;D)…</source>
        <translation>&amp;Delete…</translation>
    </message>
    <message>
        <source>移动或合并的目标</source>
        <translation>Target of a move or merge</translation>
    </message>
    <message>
        <source>移到其下(&amp;M)</source>
        <translation>&amp;Move under it</translation>
    </message>
    <message>
        <source>合并到它(&amp;G)</source>
        <translation>Mer&amp;ge into it</translation>
    </message>
    <message>
        <source>目标(&amp;T)：</source>
        <translation>&amp;Target:</translation>
    </message>
    <message>
        <source>方式</source>
        <translation>Match</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>原因或关键字</source>
        <translation>Text to match</translation>
    </message>
    <message>
        <source>添加规则(&amp;U)</source>
        <translation>Add r&amp;ule</translation>
    </message>
    <message>
        <source>删除规则</source>
        <translation>Delete rule</translation>
    </message>
    <message>
        <source>整条原因相同的规则优先，其次是最长的关键字；同样长时原因中的优先于备注中的，再其次是较早的规则。</source>
        <translation>A rule for the whole reason comes first, then the longest keyword; at equal length a keyword in the reason wins over one in the note, then the older rule.</translation>
    </message>
    <message>
        <source>所选分类的规则</source>
        <translation>Rules of the chosen category</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>笔数</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>未分类的原因，按合计从大到小</source>
        <translation>Uncategorized reasons, largest total first</translation>
    </message>
    <message>
        <source>归入(&amp;I)</source>
        <translation>Ass&amp;ign</translation>
    </message>
    <message>
        <source>归入(&amp;O)：</source>
        <translation>Assign t&amp;o:</translation>
    </message>
    <message>
        <source>可多选（Ctrl 或 Shift），再选分类点“归入”，或直接拖到左边的分类上。</source>
        <translation>Choose one or more (Ctrl or Shift), then a category, and click &quot;Assign&quot;; or drag them onto a category on the left.</translation>
    </message>
    <message>
        <source>未分类的原因</source>
        <translation>Uncategorized reasons</translation>
    </message>
    <message>
        <source>（作为大类）</source>
        <translation>(as a top category)</translation>
    </message>
    <message>
        <source>分类与预算</source>
        <translation>Categories and Budgets</translation>
    </message>
    <message>
        <source>新大类的名称：</source>
        <translation>Name of the new category:</translation>
    </message>
    <message>
        <source>在“%1”下添加小类，名称：</source>
        <translation>Name of the new subcategory under &quot;%1&quot;:</translation>
    </message>
    <message>
        <source>“%1”的新名称：</source>
        <translation>New name for &quot;%1&quot;:</translation>
    </message>
    <message>
        <source>确定删除分类“%1”吗？</source>
        <translation>Delete the category &quot;%1&quot;?</translation>
    </message>
    <message numerus="yes">
        <source>它的 %n 个小类也一并删除。</source>
        <translation>
            <numerusform> Its %n subcategory is deleted with it.</numerusform>
            <numerusform> Its %n subcategories are deleted with it.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1 条规则和 %2 个预算随之删除，%3 个原因将变为未分类。记录本身不会改变。</source>
        <translation> Rules deleted with it: %1; budgets deleted with it: %2; reasons that become uncategorized: %3. The entries themselves do not change.</translation>
    </message>
    <message>
        <source>请先在“目标”中选择要合并到的分类。</source>
        <translation>First choose the category to merge into under &quot;Target&quot;.</translation>
    </message>
    <message>
        <source>把“%1”合并到“%2”吗？它的规则（和它的小类）归到“%2”，“%1”随后删除。</source>
        <translation>Merge &quot;%1&quot; into &quot;%2&quot;? Its rules (and its subcategories) go to &quot;%2&quot;, then &quot;%1&quot; is deleted.</translation>
    </message>
</context>
<context>
    <name>CategoryWindow</name>
    <message>
        <source>这个账本的文件还是旧格式，放不下分类、规则和预算，所以这里暂时不能使用。打开账本时的格式升级没有完成（例如磁盘已满或账本文件只读）；记账、查找和统计照常可用。请腾出磁盘空间或让账本文件可写，然后重新启动程序，升级完成后即可使用。</source>
        <translation>This ledger&apos;s file is still in the old format, which cannot hold categories, rules and budgets, so this window cannot be used for now. Updating the format when the ledger was opened did not finish (for example, the disk is full or the ledger file is read-only); booking, finding and statistics work as usual. Free some disk space or make the ledger file writable, then start the program again; once the update is done, this window can be used.</translation>
    </message>
    <message>
        <source>分类与预算</source>
        <translation>Categories and Budgets</translation>
    </message>
    <message>
        <source>分类(&amp;C)</source>
        <translation>&amp;Categories</translation>
    </message>
    <message>
        <source>预算(&amp;B)</source>
        <translation>&amp;Budgets</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>请填写分类名称。</source>
        <translation>Please enter a category name.</translation>
    </message>
    <message>
        <source>分类名称不能含有“/”，也不能叫“未分类”。</source>
        <translation>A category name cannot contain &quot;/&quot;, nor be the name the program gives uncategorized reasons.</translation>
    </message>
    <message>
        <source>同一层已有这个名称的分类，请换一个名称。</source>
        <translation>A category of this name is already at this level. Please choose another name.</translation>
    </message>
    <message>
        <source>这个分类或规则已不存在。</source>
        <translation>This category or rule no longer exists.</translation>
    </message>
    <message>
        <source>支出分类和收入分类之间不能移动、合并或套用规则。</source>
        <translation>Expense and income categories cannot be moved, merged or given rules across each other.</translation>
    </message>
    <message>
        <source>不能移动或合并到它自己或它自己的小类。</source>
        <translation>A category cannot be moved or merged into itself or one of its own subcategories.</translation>
    </message>
    <message>
        <source>这个大类还有小类，不能变成小类：分类只有两层。请先移走或删除它的小类。</source>
        <translation>This category still has subcategories and cannot become a subcategory: categories have only two levels. Please move or delete its subcategories first.</translation>
    </message>
    <message>
        <source>请填写规则的文字。</source>
        <translation>Please enter the rule&apos;s text.</translation>
    </message>
    <message>
        <source>预算金额须是大于零的数字，例如 1500 或 1500.50。</source>
        <translation>A budget amount must be a number greater than zero, for example 1500 or 1500.50.</translation>
    </message>
    <message>
        <source>预算只能设在支出分类上。</source>
        <translation>Budgets can only be set on expense categories.</translation>
    </message>
</context>
<context>
    <name>DueDialog</name>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>到期的定期记账</source>
        <translation>Recurring Entries Due</translation>
    </message>
    <message numerus="yes">
        <source>以下 %n 笔定期记账已到期。勾选的将按原日期记入账本：</source>
        <translation>
            <numerusform>The following %n recurring entry is due. If ticked, it is booked on its own date:</numerusform>
            <numerusform>The following %n recurring entries are due. The ticked ones are booked on their own dates:</numerusform>
        </translation>
    </message>
    <message>
        <source>定期记账</source>
        <translation>Recurring entry</translation>
    </message>
    <message>
        <source>日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>收支类别</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>未勾选的将跳过，不再提醒</source>
        <translation>Unticked ones are skipped and not offered again</translation>
    </message>
    <message>
        <source>记入</source>
        <translation>Book</translation>
    </message>
    <message>
        <source>稍后</source>
        <translation>Later</translation>
    </message>
</context>
<context>
    <name>ReasonCompletion</name>
    <message>
        <source>用过的原因</source>
        <translation>Reasons used before</translation>
    </message>
</context>
<context>
    <name>RecurringBooking</name>
    <message>
        <source>每周一</source>
        <translation>Every Monday</translation>
    </message>
    <message>
        <source>每周二</source>
        <translation>Every Tuesday</translation>
    </message>
    <message>
        <source>每周三</source>
        <translation>Every Wednesday</translation>
    </message>
    <message>
        <source>每周四</source>
        <translation>Every Thursday</translation>
    </message>
    <message>
        <source>每周五</source>
        <translation>Every Friday</translation>
    </message>
    <message>
        <source>每周六</source>
        <translation>Every Saturday</translation>
    </message>
    <message>
        <source>每周日</source>
        <translation>Every Sunday</translation>
    </message>
    <message>
        <source>每月 %1 日</source>
        <translation>Monthly on day %1</translation>
    </message>
    <message>
        <source>每年 %1 月 %2 日</source>
        <translation>Yearly on %1/%2</translation>
    </message>
    <message numerus="yes">
        <source>每 %n 天</source>
        <translation>
            <numerusform>Every day</numerusform>
            <numerusform>Every %n days</numerusform>
        </translation>
    </message>
    <message>
        <source>%1，到 %2 为止</source>
        <translation>%1, until %2</translation>
    </message>
    <message numerus="yes">
        <source>%1，共 %n 次</source>
        <translation>
            <numerusform>%1, %n time</numerusform>
            <numerusform>%1, %n times</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RecurringWindow</name>
    <message>
        <source>已结束</source>
        <translation>Ended</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>启用</source>
        <translation>Active</translation>
    </message>
    <message>
        <source>定期记账</source>
        <translation>Recurring Entries</translation>
    </message>
    <message>
        <source>这个账本仍是旧的文件格式（以只读方式打开，或未能更新），暂时无法使用定期记账。</source>
        <translation>This ledger is still in the old file format (opened read-only, or the update failed), so recurring entries cannot be used for now.</translation>
    </message>
    <message>
        <source>到期的定期记账在程序启动时列出，由您选择记入或跳过（命令行 --book-due 全部记入）。分类按原因由规则决定。</source>
        <translation>Recurring entries that fall due are listed at start-up, to book or skip (--book-due on the command line books them all). Rules give the category by the reason.</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>收支类别</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>备注</source>
        <translation>Note</translation>
    </message>
    <message>
        <source>周期</source>
        <translation>Schedule</translation>
    </message>
    <message>
        <source>下次日期</source>
        <translation>Next date</translation>
    </message>
    <message>
        <source>新建…</source>
        <translation>New…</translation>
    </message>
    <message>
        <source>修改…</source>
        <translation>Modify…</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>从选中记录创建</source>
        <translation>Create from selected entry</translation>
    </message>
    <message>
        <source>以账目列表中当前选中的一条记录为模板</source>
        <translation>Uses the entry selected in the ledger list as the template</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>新建定期记账</source>
        <translation>New Recurring Entry</translation>
    </message>
    <message>
        <source>修改定期记账</source>
        <translation>Modify Recurring Entry</translation>
    </message>
    <message>
        <source>确定要删除定期记账“%1”吗？已记入账本的账目不会删除。</source>
        <translation>Delete the recurring entry &quot;%1&quot;? Entries already booked stay in the ledger.</translation>
    </message>
    <message>
        <source>从选中记录创建定期记账</source>
        <translation>Recurring Entry from Selected Entry</translation>
    </message>
</context>
<context>
    <name>TemplateEditor</name>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>收支类别：</source>
        <translation>Type:</translation>
    </message>
    <message>
        <source>原因：</source>
        <translation>Reason:</translation>
    </message>
    <message>
        <source>金额：</source>
        <translation>Amount:</translation>
    </message>
    <message>
        <source>备注：</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>每月</source>
        <translation>Monthly</translation>
    </message>
    <message>
        <source>每周</source>
        <translation>Weekly</translation>
    </message>
    <message>
        <source>每年</source>
        <translation>Yearly</translation>
    </message>
    <message>
        <source>每隔几天</source>
        <translation>Every few days</translation>
    </message>
    <message>
        <source>月份较短时记在当月最后一天；2 月 29 日在平年记在 2 月 28 日</source>
        <translation>In a shorter month the entry falls on its last day; February 29 falls on February 28 outside leap years</translation>
    </message>
    <message>
        <source>星期一</source>
        <translation>Monday</translation>
    </message>
    <message>
        <source>星期二</source>
        <translation>Tuesday</translation>
    </message>
    <message>
        <source>星期三</source>
        <translation>Wednesday</translation>
    </message>
    <message>
        <source>星期四</source>
        <translation>Thursday</translation>
    </message>
    <message>
        <source>星期五</source>
        <translation>Friday</translation>
    </message>
    <message>
        <source>星期六</source>
        <translation>Saturday</translation>
    </message>
    <message>
        <source>星期日</source>
        <translation>Sunday</translation>
    </message>
    <message>
        <source>不结束</source>
        <translation>Never ends</translation>
    </message>
    <message>
        <source>到某一天为止</source>
        <translation>Until a date</translation>
    </message>
    <message>
        <source>共几次</source>
        <translation>A number of times</translation>
    </message>
    <message>
        <source>周期：</source>
        <translation>Repeats:</translation>
    </message>
    <message>
        <source>月：</source>
        <translation>Month:</translation>
    </message>
    <message>
        <source>日：</source>
        <translation>Day:</translation>
    </message>
    <message>
        <source>星期：</source>
        <translation>Weekday:</translation>
    </message>
    <message>
        <source>间隔天数：</source>
        <translation>Every (days):</translation>
    </message>
    <message>
        <source>首次日期：</source>
        <translation>First date:</translation>
    </message>
    <message>
        <source>结束：</source>
        <translation>Ends:</translation>
    </message>
    <message>
        <source>结束日期：</source>
        <translation>End date:</translation>
    </message>
    <message>
        <source>次数（含已跳过的）：</source>
        <translation>Times (skipped ones count):</translation>
    </message>
    <message>
        <source>请选择收支类别。</source>
        <translation>Please choose a type.</translation>
    </message>
    <message>
        <source>请填写原因。</source>
        <translation>Please enter a reason.</translation>
    </message>
    <message>
        <source>请填写金额。</source>
        <translation>Please enter an amount.</translation>
    </message>
    <message>
        <source>金额须是数字，例如 30 或 -12.50。</source>
        <translation>The amount must be a number, for example 30 or -12.50.</translation>
    </message>
    <message>
        <source>请填写备注。</source>
        <translation>Please enter a note.</translation>
    </message>
    <message>
        <source>这个月没有这一天，请改选日期。</source>
        <translation>This month has no such day. Please choose another date.</translation>
    </message>
    <message>
        <source>输入的内容中含有无法保存的字符，请删除后再试。</source>
        <translation>The input holds characters that cannot be saved. Please remove them and try again.</translation>
    </message>
</context>
</TS>
