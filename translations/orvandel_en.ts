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
    <name>CategoryStatisticsPage</name>
    <message>
        <source>（无原因）</source>
        <translation>(no reason)</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>占比（环形图）</source>
        <translation>Share (donut)</translation>
    </message>
    <message>
        <source>按月（柱状图）</source>
        <translation>By month (bars)</translation>
    </message>
    <message>
        <source>全部大类(&amp;B)</source>
        <translation>&amp;All categories</translation>
    </message>
    <message>
        <source>环形图回到全部大类</source>
        <translation>The donut shows all categories again</translation>
    </message>
    <message>
        <source>类别(&amp;G)：</source>
        <translation>&amp;Type:</translation>
    </message>
    <message>
        <source>图表(&amp;H)：</source>
        <translation>C&amp;hart:</translation>
    </message>
    <message>
        <source>按分类统计图</source>
        <translation>Chart by category</translation>
    </message>
    <message>
        <source>图中的数字见旁边的按分类统计表</source>
        <translation>The chart&apos;s figures are in the table by category beside it.</translation>
    </message>
    <message>
        <source>这个账本还是旧格式，升级完成前不能按分类统计。</source>
        <translation>This ledger still has the old format: statistics by category are available once its upgrade is done.</translation>
    </message>
    <message>
        <source>按分类统计表</source>
        <translation>Table by category</translation>
    </message>
    <message>
        <source>分类</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>金额</source>
        <translation>Amount</translation>
    </message>
    <message>
        <source>占比</source>
        <translation>Share</translation>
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
        <source>收入按分类</source>
        <translation>Income by category</translation>
    </message>
    <message>
        <source>支出按分类</source>
        <translation>Expense by category</translation>
    </message>
    <message>
        <source>%1：收入构成</source>
        <translation>%1: income breakdown</translation>
    </message>
    <message>
        <source>%1：支出构成</source>
        <translation>%1: expense breakdown</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>%1：每月收入</source>
        <translation>%1: monthly income</translation>
    </message>
    <message>
        <source>%1：每月支出</source>
        <translation>%1: monthly expense</translation>
    </message>
    <message>
        <source>%1：每月收入（最近 %2 个月）</source>
        <translation>%1: monthly income (last %2 months)</translation>
    </message>
    <message>
        <source>%1：每月支出（最近 %2 个月）</source>
        <translation>%1: monthly expense (last %2 months)</translation>
    </message>
</context>
<context>
    <name>FilterDialog</name>
    <message>
        <source>不限</source>
        <translation>Any</translation>
    </message>
    <message>
        <source>查找与筛选</source>
        <translation>Find and Filter</translation>
    </message>
    <message>
        <source>原因、备注、日期或金额</source>
        <translation>Reason, note, date or amount</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>关键字(&amp;K)：</source>
        <translation>&amp;Keyword:</translation>
    </message>
    <message>
        <source>类别(&amp;C)：</source>
        <translation>T&amp;ype:</translation>
    </message>
    <message>
        <source>分类(&amp;A)：</source>
        <translation>C&amp;ategory:</translation>
    </message>
    <message>
        <source>日期：</source>
        <translation>Date:</translation>
    </message>
    <message>
        <source>金额：</source>
        <translation>Amount:</translation>
    </message>
    <message>
        <source>从(&amp;F)</source>
        <translation>&amp;From</translation>
    </message>
    <message>
        <source>到(&amp;T)</source>
        <translation>&amp;To</translation>
    </message>
    <message>
        <source>起始日期</source>
        <translation>Start date</translation>
    </message>
    <message>
        <source>截止日期</source>
        <translation>End date</translation>
    </message>
    <message>
        <source>最小金额</source>
        <translation>Minimum amount</translation>
    </message>
    <message>
        <source>最大金额</source>
        <translation>Maximum amount</translation>
    </message>
    <message>
        <source>从(&amp;L)</source>
        <translation>At &amp;least</translation>
    </message>
    <message>
        <source>到(&amp;U)</source>
        <translation>&amp;Up to</translation>
    </message>
    <message>
        <source>清除筛选(&amp;R)</source>
        <translation>Clea&amp;r filter</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>收入：%1</source>
        <translation>Income: %1</translation>
    </message>
    <message>
        <source>支出：%1</source>
        <translation>Expense: %1</translation>
    </message>
    <message>
        <source>这个账本还是旧格式，升级完成前不能按分类筛选。</source>
        <translation>This ledger still has the old format: filtering by category is available once its upgrade is done.</translation>
    </message>
</context>
<context>
    <name>ImportGroupsModel</name>
    <message>
        <source>%1 %2 条</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>勾选后，这一组的行也会导入</source>
        <translation>Tick to import this group&apos;s rows too</translation>
    </message>
    <message>
        <source>第 %1 行</source>
        <translation>Line %1</translation>
    </message>
    <message>
        <source>分组 / 行号</source>
        <translation>Group / line</translation>
    </message>
    <message>
        <source>内容（按保存后的样子）</source>
        <translation>Contents (as stored)</translation>
    </message>
    <message>
        <source>原因</source>
        <translation>Reason</translation>
    </message>
    <message>
        <source>分类</source>
        <translation>Category</translation>
    </message>
</context>
<context>
    <name>ImportPreviewDialog</name>
    <message>
        <source>制表符</source>
        <translation>tab</translation>
    </message>
    <message>
        <source>逗号</source>
        <translation>comma</translation>
    </message>
    <message>
        <source>文件：%1
编码：%2&#x3000;分隔符：%3&#x3000;标题行：第 %4 行
%5</source>
        <translation>File: %1
Encoding: %2   Separator: %3   Header: line %4
%5</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 %2元</source>
        <translation>%1 %2</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>共 %1 笔</source>
        <translation>%1 in all</translation>
    </message>
    <message>
        <source>账单自述：%1
本次读到：%2</source>
        <translation>The bill says: %1
Read now: %2</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>读到的笔数与账单所说的不符，请核对账单文件。</source>
        <translation>The number of entries read differs from the bill&apos;s; please check the bill file.</translation>
    </message>
    <message>
        <source>读到的笔数与账单所说的不符：请查看第 %1 行（列数与标题行不同或无法读取）。</source>
        <translation>The number of entries read differs from the bill&apos;s: please look at lines %1 (their number of columns differs from the header&apos;s, or they cannot be read).</translation>
    </message>
    <message>
        <source>导入预览</source>
        <translation>Import Preview</translation>
    </message>
    <message>
        <source>将要导入的前 %1 行（按保存后的样子）：</source>
        <translation>The first %1 rows to import (as they will be stored):</translation>
    </message>
    <message>
        <source>每一行的去向（展开查看行号和原因；勾选的组也会导入）：</source>
        <translation>Where each row goes (open a group for its lines and reasons; ticked groups are imported too):</translation>
    </message>
    <message>
        <source>按普通表格导入(&amp;P)</source>
        <translation>Import as a &amp;plain table</translation>
    </message>
    <message>
        <source>不用账单规则，按下面选定的列逐行导入（文件被误认为账单时使用）</source>
        <translation>Import row by row from the columns chosen below instead of by the bill&apos;s rules (for a file taken for a bill by mistake)</translation>
    </message>
    <message>
        <source>识别为：%1</source>
        <translation>Recognized as: %1</translation>
    </message>
    <message>
        <source>各项取自文件的哪一列</source>
        <translation>The file column each field comes from</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>第 %1 列：%2</source>
        <translation>Column %1: %2</translation>
    </message>
    <message>
        <source>%1：</source>
        <translation>%1:</translation>
    </message>
    <message>
        <source>行号</source>
        <translation>Line</translation>
    </message>
    <message>
        <source>分类</source>
        <translation>Category</translation>
    </message>
    <message>
        <source>将要导入的行</source>
        <translation>Rows to import</translation>
    </message>
    <message>
        <source>每一行的去向</source>
        <translation>Where each row goes</translation>
    </message>
    <message>
        <source>导入</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>这次导入将使收入增加 %1 元，支出增加 %2 元。</source>
        <translation>This import adds %1 to income and %2 to expense.</translation>
    </message>
    <message>
        <source>将导入 %1 条，跳过 %2 条（其中与已有账目重复 %3 条）。</source>
        <translation>To import: %1, skipped: %2 (duplicates of existing entries: %3).</translation>
    </message>
    <message>
        <source>请为“发生时间”和“金额”各选一列。</source>
        <translation>Please choose a column for “Date” and one for “Amount”.</translation>
    </message>
    <message numerus="yes">
        <source>%1 %n笔 %2元</source>
        <translation>
            <numerusform>%1: %n entry, %2</numerusform>
            <numerusform>%1: %n entries, %2</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>共 %n 笔记录</source>
        <translation>
            <numerusform>%n entry in all</numerusform>
            <numerusform>%n entries in all</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>RestoreDialog</name>
    <message>
        <source>已损坏</source>
        <translation>Damaged</translation>
    </message>
    <message>
        <source>输入密码后可见</source>
        <translation>Visible with the password</translation>
    </message>
    <message>
        <source>有密码</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>无密码</source>
        <translation>No</translation>
    </message>
    <message>
        <source>恢复前的账本</source>
        <translation>Ledger before a restore</translation>
    </message>
    <message>
        <source>自动备份</source>
        <translation>Automatic backup</translation>
    </message>
    <message>
        <source>从备份恢复</source>
        <translation>Restore from Backup</translation>
    </message>
    <message>
        <source>还没有自动备份。可以选择其他账本文件来恢复。</source>
        <translation>There are no automatic backups yet. You can choose another ledger file to restore from.</translation>
    </message>
    <message>
        <source>选择一份备份，用它替换当前账本（替换前会先备份当前账本）：</source>
        <translation>Choose a backup to replace the current ledger with (the current ledger is backed up first):</translation>
    </message>
    <message>
        <source>备份时间</source>
        <translation>Backup time</translation>
    </message>
    <message>
        <source>账目条数</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>密码</source>
        <translation>Password</translation>
    </message>
    <message>
        <source>说明</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>备份列表</source>
        <translation>Backups</translation>
    </message>
    <message>
        <source>恢复</source>
        <translation>Restore</translation>
    </message>
    <message>
        <source>选择其他账本文件…</source>
        <translation>Choose another ledger file…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>StatisticsCharts</name>
    <message>
        <source>结余</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>（无原因）</source>
        <translation>(no reason)</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
</context>
<context>
    <name>StatisticsPrint</name>
    <message>
        <source>期间：%1</source>
        <translation>Period: %1</translation>
    </message>
    <message>
        <source>（%1 至 %2）</source>
        <translation> (%1 to %2)</translation>
    </message>
    <message>
        <source>；只统计筛选结果：%1</source>
        <translation>; filtered entries only: %1</translation>
    </message>
    <message>
        <source>收支统计（%1）  %2</source>
        <translation>Statistics (%1)  %2</translation>
    </message>
    <message>
        <source>收入 %1    支出 %2    结余 %3</source>
        <translation>Income %1    Expense %2    Balance %3</translation>
    </message>
    <message>
        <source>[Velmora]Orvandel 收支统计（%1）</source>
        <translation>[Velmora]Orvandel Statistics (%1)</translation>
    </message>
    <message>
        <source>类别：%1</source>
        <translation>Type: %1</translation>
    </message>
    <message>
        <source>打印日期：%1</source>
        <translation>Printed: %1</translation>
    </message>
    <message>
        <source>收支统计-%1.pdf</source>
        <translation>Statistics-%1.pdf</translation>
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
    <name>StatisticsWindow</name>
    <message>
        <source>按月</source>
        <translation>By month</translation>
    </message>
    <message>
        <source>按年</source>
        <translation>By year</translation>
    </message>
    <message>
        <source>按原因</source>
        <translation>By reason</translation>
    </message>
    <message>
        <source>按分类</source>
        <translation>By category</translation>
    </message>
    <message>
        <source>按月统计表</source>
        <translation>Table by month</translation>
    </message>
    <message>
        <source>按年统计表</source>
        <translation>Table by year</translation>
    </message>
    <message>
        <source>按原因统计表</source>
        <translation>Table by reason</translation>
    </message>
    <message>
        <source>按月统计图</source>
        <translation>Chart by month</translation>
    </message>
    <message>
        <source>按年统计图</source>
        <translation>Chart by year</translation>
    </message>
    <message>
        <source>按原因统计图</source>
        <translation>Chart by reason</translation>
    </message>
    <message>
        <source>收支统计</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>本月</source>
        <translation>This month</translation>
    </message>
    <message>
        <source>上月</source>
        <translation>Last month</translation>
    </message>
    <message>
        <source>本年</source>
        <translation>This year</translation>
    </message>
    <message>
        <source>上年</source>
        <translation>Last year</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Custom</translation>
    </message>
    <message>
        <source>自定义起始日期</source>
        <translation>Custom start date</translation>
    </message>
    <message>
        <source>自定义截止日期</source>
        <translation>Custom end date</translation>
    </message>
    <message>
        <source>只统计筛选结果(&amp;S)</source>
        <translation>Only &amp;filtered entries</translation>
    </message>
    <message>
        <source>期间(&amp;P)：</source>
        <translation>&amp;Period:</translation>
    </message>
    <message>
        <source>至</source>
        <translation>to</translation>
    </message>
    <message>
        <source>月份</source>
        <translation>Month</translation>
    </message>
    <message>
        <source>结余</source>
        <translation>Balance</translation>
    </message>
    <message>
        <source>笔数</source>
        <translation>Entries</translation>
    </message>
    <message>
        <source>年份</source>
        <translation>Year</translation>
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
        <source>占比</source>
        <translation>Share</translation>
    </message>
    <message>
        <source>图中的数字见下方的%1</source>
        <translation>The chart&apos;s figures are in “%1” below.</translation>
    </message>
    <message>
        <source>类别(&amp;G)：</source>
        <translation>&amp;Type:</translation>
    </message>
    <message>
        <source>导出图片(&amp;I)…</source>
        <translation>Export &amp;image…</translation>
    </message>
    <message>
        <source>导出表格(&amp;E)…</source>
        <translation>&amp;Export table…</translation>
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
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>打印所显示的统计 (Ctrl+P)</source>
        <translation>Print the statistics shown (Ctrl+P)</translation>
    </message>
    <message>
        <source>%1（本月至今）</source>
        <translation>%1 (to date)</translation>
    </message>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>每月收入与支出</source>
        <translation>Monthly income and expense</translation>
    </message>
    <message>
        <source>每年收入与支出</source>
        <translation>Yearly income and expense</translation>
    </message>
    <message>
        <source>每月收入与支出（最近 %1 个月）</source>
        <translation>Monthly income and expense (last %1 months)</translation>
    </message>
    <message>
        <source>每年收入与支出（最近 %1 年）</source>
        <translation>Yearly income and expense (last %1 years)</translation>
    </message>
    <message>
        <source>收入按原因</source>
        <translation>Income by reason</translation>
    </message>
    <message>
        <source>支出按原因</source>
        <translation>Expense by reason</translation>
    </message>
    <message>
        <source>%1统计图.png</source>
        <translation>%1 chart.png</translation>
    </message>
    <message>
        <source>导出图片</source>
        <translation>Export Image</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG images (*.png)</translation>
    </message>
    <message>
        <source>%1统计表.csv</source>
        <translation>%1 table.csv</translation>
    </message>
    <message>
        <source>导出表格</source>
        <translation>Export Table</translation>
    </message>
    <message>
        <source>CSV 表格 (*.csv)</source>
        <translation>CSV tables (*.csv)</translation>
    </message>
    <message>
        <source>无法写入文件“%1”。请检查文件夹是否存在、是否有写入权限以及磁盘空间是否足够。</source>
        <translation>Cannot write the file “%1”. Please check that the folder exists, that you may write to it and that the disk has enough space.</translation>
    </message>
</context>
</TS>
