<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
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
