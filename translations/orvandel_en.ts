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
    <name>BudgetNotice</name>
    <message>
        <source>全部支出</source>
        <translation>All expenses</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>%1
点击查看预算</source>
        <translation>%1
Click to see the budgets</translation>
    </message>
    <message>
        <source>%1 本月已用 %2，超出预算 %3</source>
        <translation>%1 has spent %2 this month, %3 over the budget</translation>
    </message>
    <message>
        <source>%1 本月已用 %2，达到预算 %3 的 %4%</source>
        <translation>%1 has spent %2 this month, %4% of the budget of %3</translation>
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
    <message>
        <source>知道了(&amp;K)</source>
        <translation>Dismiss(&amp;K)</translation>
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
    <message>
        <source>显示更多(&amp;N)</source>
        <translation>Show &amp;more</translation>
    </message>
    <message>
        <source>正在统计未分类的原因…</source>
        <translation>Counting the uncategorised reasons…</translation>
    </message>
    <message>
        <source>共 %1 个原因，已列出最大的 %2 个。</source>
        <translation>%1 reasons; the %2 largest are listed.</translation>
    </message>
    <message>
        <source>内置：原因等于</source>
        <translation>Built-in: reason is</translation>
    </message>
    <message>
        <source>内置：原因含</source>
        <translation>Built-in: reason contains</translation>
    </message>
    <message>
        <source>停用内置规则</source>
        <translation>Switch off built-in rule</translation>
    </message>
    <message>
        <source>你的规则都不管的原因：与某个分类同名的归入该分类，其余按内置规则（只看原因）。内置规则可逐条停用。</source>
        <translation>A reason none of your rules covers goes to the category of the same name, else by the built-in rules (which look at the reason only). Each built-in rule can be switched off.</translation>
    </message>
    <message>
        <source>内置规则，排在你自己的规则之后；取消勾选即停用。</source>
        <translation>A built-in rule, ranked after your own rules; untick it to switch it off.</translation>
    </message>
    <message>
        <source>启用内置规则</source>
        <translation>Switch on built-in rule</translation>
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
        <source>账本使用这个文件夹下的 date/savedat.edb（文件夹不存在时会建立）</source>
        <translation>use date/savedat.edb in this folder as the ledger (the folder is created if missing)</translation>
    </message>
    <message>
        <source>把全部账目导出到文件（.csv 或 .xlsx），不打开窗口</source>
        <translation>export all entries to the file (.csv or .xlsx) without opening a window</translation>
    </message>
    <message>
        <source>列出将从文件（CSV）导入和跳过的行，不改动账本</source>
        <translation>list the lines that would be imported from the file (CSV) and those skipped,
without changing the ledger</translation>
    </message>
    <message>
        <source>从文件导入账目（先自动备份账本）</source>
        <translation>import entries from the file (the ledger is backed up first)</translation>
    </message>
    <message>
        <source>--import 文件 --yes</source>
        <translation>--import FILE --yes</translation>
    </message>
    <message>
        <source>导入时也导入“可能重复”的行（与已有账目收支类别、金额相同，
日期相差不超过 3 天）；只用于 --import</source>
        <translation>also import the likely duplicate lines (same type and amount as an existing
entry, dates at most 3 days apart); only for --import</translation>
    </message>
    <message>
        <source>导入时也导入“不计收支”的行（自己账户之间的转入转出）；
只用于 --import</source>
        <translation>also import the not counted lines (transfers between your own accounts);
only for --import</translation>
    </message>
    <message>
        <source>把银行对账单按储蓄卡（debit：收入为正）或信用卡（credit：消费为正）
读取，不论程序识别成哪一种；只用于 --import</source>
        <translation>read a bank statement as a debit card (debit: income is positive) or a credit
card (credit: spending is positive) statement, whatever the program recognized;
only for --import</translation>
    </message>
    <message>
        <source>记入到期的定期记账（截至今天，全部记入），每条一行输出；
不带这个选项时命令行从不记入定期记账</source>
        <translation>book the due recurring entries (up to today, all of them), one line each;
without this option the command line never books recurring entries</translation>
    </message>
    <message>
        <source>账本有密码时，从标准输入读取密码（第一行）</source>
        <translation>when the ledger has a password, read it from standard input (the first line)</translation>
    </message>
    <message>
        <source>显示本说明后退出</source>
        <translation>show this help and exit</translation>
    </message>
    <message>
        <source>显示版本号后退出</source>
        <translation>show the version number and exit</translation>
    </message>
    <message>
        <source>%1 或 %2</source>
        <translation>%1 or %2</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>%1 不能与 %2 同时使用。</source>
        <translation>%1 cannot be used together with %2.</translation>
    </message>
    <message>
        <source>%1 和 %2 不能同时使用。</source>
        <translation>%1 and %2 cannot be used together.</translation>
    </message>
    <message>
        <source>%1 只用于 %2。</source>
        <translation>%1 is only for %2.</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>FOLDER</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>FILE</translation>
    </message>
    <message>
        <source>用法：orvandel [选项]

[Velmora]Orvandel %1，个人收支记账程序。不带选项时打开账本窗口。

选项：
</source>
        <translation>Usage: orvandel [options]

[Velmora]Orvandel %1, a personal income and expense ledger. Without options it opens the ledger window.

Options:
</translation>
    </message>
    <message>
        <source>
账本文件的位置：
  程序所在的文件夹可以写入时（便携使用，例如 U 盘上的文件夹），账本是程序旁边的
  date/savedat.edb。安装后的程序，或程序所在的文件夹不能写入时，账本在用户数据文件夹里：
    %1
  用 --data-dir 指定文件夹时，账本在那个文件夹下的 date/savedat.edb。
  复制这个文件即可备份账本；卸载程序不会删除它。

本次使用的账本：%2
</source>
        <translation>
Where the ledger file is:
  When the program&apos;s folder can be written to (portable use, for example a folder on a USB stick),
  the ledger is date/savedat.edb beside the program. For an installed program, or when the program&apos;s
  folder cannot be written to, the ledger is in the user&apos;s data folder:
    %1
  With --data-dir the ledger is date/savedat.edb in that folder.
  Copy this file to back up the ledger; uninstalling the program does not delete it.

Ledger used by this run: %2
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
    <message>
        <source>文件里的文字合计多于 %1 个字符（到第 %2 行为止），不像是账单。</source>
        <translation>The file holds more than %1 characters of text in all (read up to line %2); this does not look like a bill.</translation>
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
        <source>导入 第 %1 行：%2（分类：%3）</source>
        <translation>Import line %1: %2 (category: %3)</translation>
    </message>
    <message>
        <source>导入 第 %1 行：%2</source>
        <translation>Import line %1: %2</translation>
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
        <source>记入：%1</source>
        <translation>Booked: %1</translation>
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
        <source>还有更多到期的定期记账，下次运行时再记入。</source>
        <translation>More recurring entries are due; they are booked on the next run.</translation>
    </message>
    <message numerus="yes">
        <source>注意：有 %n 行的余额不等于上一行的余额加本行金额（第 %1 行），金额可能读错了，请核对对账单。</source>
        <translation>
            <numerusform>Note: on %n line the balance is not the previous balance plus the line&apos;s amount (line %1); the amount may be read wrong, please check the statement.</numerusform>
            <numerusform>Note: on %n lines the balance is not the previous balance plus the line&apos;s amount (lines %1); the amounts may be read wrong, please check the statement.</numerusform>
        </translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message numerus="yes">
        <source>有 %n 行读不出金额或收支（第 %1 行），这些行不会导入。</source>
        <translation>
            <numerusform>%n row has an amount or type that cannot be read (line %1); it is not imported.</numerusform>
            <numerusform>%n rows have an amount or type that cannot be read (lines %1); they are not imported.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1%2</source>
        <comment>two sentences</comment>
        <translation>%1 %2</translation>
    </message>
</context>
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
        <source>账单 (*.csv *.txt *.xlsx *.xls);;所有文件 (*)</source>
        <translation>Bills (*.csv *.txt *.xlsx *.xls);;All files (*)</translation>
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
    <message numerus="yes">
        <source>有 %n 行读不出金额或收支，这些行不会导入。仍要导入其余 %1 条吗？</source>
        <translation>
            <numerusform>%n row has an amount or type that cannot be read and will not be imported. Import the other %1 rows anyway?</numerusform>
            <numerusform>%n rows have an amount or type that cannot be read and will not be imported. Import the other %1 rows anyway?</numerusform>
        </translation>
    </message>
</context>
<context>
    <name>DefaultCategories</name>
    <message>
        <source>餐饮</source>
        <translation>Food</translation>
    </message>
    <message>
        <source>三餐</source>
        <translation>Meals</translation>
    </message>
    <message>
        <source>咖啡饮品</source>
        <translation>Coffee &amp; drinks</translation>
    </message>
    <message>
        <source>零食水果</source>
        <translation>Snacks &amp; fruit</translation>
    </message>
    <message>
        <source>交通</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>公交地铁</source>
        <translation>Bus &amp; metro</translation>
    </message>
    <message>
        <source>打车</source>
        <translation>Taxi</translation>
    </message>
    <message>
        <source>加油停车</source>
        <translation>Fuel &amp; parking</translation>
    </message>
    <message>
        <source>火车飞机</source>
        <translation>Trains &amp; flights</translation>
    </message>
    <message>
        <source>购物</source>
        <translation>Shopping</translation>
    </message>
    <message>
        <source>日用</source>
        <translation>Daily needs</translation>
    </message>
    <message>
        <source>服饰</source>
        <translation>Clothing</translation>
    </message>
    <message>
        <source>数码</source>
        <translation>Electronics</translation>
    </message>
    <message>
        <source>家居</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>居住</source>
        <translation>Housing</translation>
    </message>
    <message>
        <source>房租房贷</source>
        <translation>Rent &amp; mortgage</translation>
    </message>
    <message>
        <source>水电燃气</source>
        <translation>Utilities</translation>
    </message>
    <message>
        <source>物业</source>
        <translation>Property fees</translation>
    </message>
    <message>
        <source>话费网费</source>
        <translation>Phone &amp; internet</translation>
    </message>
    <message>
        <source>娱乐</source>
        <translation>Entertainment</translation>
    </message>
    <message>
        <source>医疗</source>
        <translation>Medical</translation>
    </message>
    <message>
        <source>教育</source>
        <translation>Education</translation>
    </message>
    <message>
        <source>人情</source>
        <translation>Gifts &amp; favours</translation>
    </message>
    <message>
        <source>红包</source>
        <translation>Red packets</translation>
    </message>
    <message>
        <source>礼物</source>
        <translation>Presents</translation>
    </message>
    <message>
        <source>其他</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>工资</source>
        <translation>Salary</translation>
    </message>
    <message>
        <source>奖金</source>
        <translation>Bonus</translation>
    </message>
    <message>
        <source>理财收益</source>
        <translation>Investment income</translation>
    </message>
    <message>
        <source>兼职</source>
        <translation>Side jobs</translation>
    </message>
    <message>
        <source>报销</source>
        <translation>Reimbursements</translation>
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
    <message>
        <source>还有更多到期的定期记账，处理完这些后，下次启动时再列出。</source>
        <translation>More recurring entries are due; they are listed at the next start, once these are dealt with.</translation>
    </message>
    <message>
        <source>可能重复</source>
        <translation>Likely duplicate</translation>
    </message>
    <message>
        <source>账本里已有收支类别和金额相同、日期相差不超过 3 天的记录</source>
        <translation>The ledger already has an entry of the same kind and amount, dated at most 3 days away</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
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
    <message>
        <source>这一行的余额不等于上一行的余额加本行金额</source>
        <translation>This line&apos;s balance is not the previous balance plus its amount</translation>
    </message>
    <message>
        <source>读不出这一行的金额或收支：请检查各项取自哪一列</source>
        <translation>The amount or type of this row cannot be read: please check which column each item comes from</translation>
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
        <source>京东账单</source>
        <translation>JD bill</translation>
    </message>
    <message>
        <source>美团账单</source>
        <translation>Meituan bill</translation>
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
    <message>
        <source>外币，未导入</source>
        <translation>Foreign currency, not imported</translation>
    </message>
    <message numerus="yes">
        <source>另有 %n 条外币记录未导入。</source>
        <translation>
            <numerusform>%n row in another currency was not imported.</numerusform>
            <numerusform>%n rows in another currency were not imported.</numerusform>
        </translation>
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
    <message numerus="yes">
        <source>有 %n 行的余额不等于上一行的余额加本行金额：第 %1 行（红色），金额可能读错了，请核对对账单。</source>
        <translation>
            <numerusform>On %n line the balance is not the previous balance plus the line&apos;s amount: line %1 (in red); the amount may be read wrong, please check the statement.</numerusform>
            <numerusform>On %n lines the balance is not the previous balance plus the line&apos;s amount: lines %1 (in red); the amounts may be read wrong, please check the statement.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>有 %n 行读不出金额或收支（第 %1 行，红色），这些行不会导入；导入其余各行前会再问一次。</source>
        <translation>
            <numerusform>%n row has an amount or type that cannot be read (line %1, in red); it will not be imported, and you will be asked again before the other rows are.</numerusform>
            <numerusform>%n rows have an amount or type that cannot be read (lines %1, in red); they will not be imported, and you will be asked again before the other rows are.</numerusform>
        </translation>
    </message>
    <message>
        <source>%1%2</source>
        <comment>two sentences</comment>
        <translation>%1 %2</translation>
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
    <message>
        <source>它是 Office 的复合文档，但里面没有 Excel 工作簿，不像是账单文件。</source>
        <translation>It is an Office compound document without an Excel workbook in it, which does not look like a bill.</translation>
    </message>
    <message>
        <source>它像是旧版 Excel 工作簿（.xls），但文件不完整或已损坏。请重新下载，或用表格程序打开后另存为 .xlsx 或 CSV 再导入。</source>
        <translation>It looks like an old Excel workbook (.xls), but the file is incomplete or damaged. Please download it again, or open it in a spreadsheet program, save it as .xlsx or CSV and import that.</translation>
    </message>
    <message>
        <source>Excel 97-2003 工作簿（.xls）</source>
        <translation>Excel 97-2003 workbook (.xls)</translation>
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
    <message>
        <source>收支类别“%1”不是收入或支出</source>
        <translation>The type “%1” is neither income nor expense</translation>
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
    <message>
        <source>账本文件“%1”已被另一个文件替换（例如同步工具带来了另一台电脑上的版本）。为免覆盖它，本次操作没有写入任何内容。请重新运行。</source>
        <translation>The ledger file “%1” has been replaced by another file (for example, a sync tool brought the version from another computer). So as not to overwrite it, nothing was written this time. Please run again.</translation>
    </message>
    <message>
        <source>账本文件“%1”在打开期间被其他程序改写。为免覆盖它，本次操作没有写入任何内容。请重新运行。</source>
        <translation>The ledger file “%1” was rewritten by another program while it was open. So as not to overwrite it, nothing was written this time. Please run again.</translation>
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
    <message>
        <source>语言 / Language</source>
        <translation>Language</translation>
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
    <message numerus="yes">
        <source>恢复前保留的 %n 个账本副本已和账本一样取消了密码。</source>
        <translation>
            <numerusform>The copy of the ledger kept before a restore no longer has a password either, like the ledger.</numerusform>
            <numerusform>The %n copies of the ledger kept before restores no longer have a password either, like the ledger.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>恢复前保留的 %n 个账本副本已改用新密码加密。</source>
        <translation>
            <numerusform>The copy of the ledger kept before a restore is now encrypted with the new password.</numerusform>
            <numerusform>The %n copies of the ledger kept before restores are now encrypted with the new password.</numerusform>
        </translation>
    </message>
    <message>
        <source>以下恢复前保留的账本副本用的不是旧密码，没有改动，仍要用它自己的密码打开：
%1</source>
        <translation>These copies of the ledger kept before a restore have a password other than the old one; they were not changed and still open with their own password:
%1</translation>
    </message>
    <message>
        <source>以下恢复前保留的账本副本未能随账本改变密码，仍是原样，没有删除：
%1</source>
        <translation>The password of these copies of the ledger kept before a restore could not be changed with the ledger&apos;s; they are as they were and were not deleted:
%1</translation>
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
    <message>
        <source>已导出 PDF 到“%1”。</source>
        <translation>PDF exported to “%1”.</translation>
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
    <name>ReplacedLedger</name>
    <message>
        <source>账本文件“%1”已被其他程序改写。</source>
        <translation>The ledger file “%1” has been rewritten by another program.</translation>
    </message>
    <message>
        <source>账本文件“%1”已被另一个文件替换（例如同步工具带来了另一台电脑上的版本）。</source>
        <translation>The ledger file “%1” has been replaced by another file (for example, a sync tool brought the version from another computer).</translation>
    </message>
    <message>
        <source>为免覆盖别人的内容，本程序没有往里写入任何东西。</source>
        <translation> So as not to overwrite what is in it, this program wrote nothing into it.</translation>
    </message>
    <message>
        <source>本程序中的账本没能另存，刚才的更改没有保存。</source>
        <translation> The ledger as this program has it could not be saved elsewhere; the change just made was not saved.</translation>
    </message>
    <message>
        <source>本程序中的账本没能另存。</source>
        <translation> The ledger as this program has it could not be saved elsewhere.</translation>
    </message>
    <message>
        <source>本程序中的账本连同刚才的更改已另存为“%1”。</source>
        <translation> The ledger as this program has it, with the change just made, has been saved as “%1”.</translation>
    </message>
    <message>
        <source>本程序中的账本已另存为“%1”。</source>
        <translation> The ledger as this program has it has been saved as “%1”.</translation>
    </message>
    <message>
        <source>分类、规则、预算、定期记账或密码的更改只保存在这份副本中。</source>
        <translation> Changes to categories, rules, budgets, recurring entries or the password are kept in that copy only.</translation>
    </message>
    <message>
        <source>要打开新的账本文件，并把刚才的更改加进去吗？打开前会先备份它。修改和删除只用于五项内容完全相同的记录，其余的只保存在副本中。</source>
        <translation>Open the new ledger file and add the change just made to it? It is backed up first. A modification or deletion is applied only to entries equal in all five fields; the rest stays in the copy only.</translation>
    </message>
    <message>
        <source>要打开新的账本文件吗？打开前会先备份它。</source>
        <translation>Open the new ledger file? It is backed up first.</translation>
    </message>
    <message>
        <source>选择“取消”则保持现状，之后的每次更改也都只另存为副本。</source>
        <translation> Cancel leaves things as they are; every later change is also only saved as a copy.</translation>
    </message>
    <message>
        <source>新的账本文件设有密码，请输入它的密码：</source>
        <translation>The new ledger file has a password. Enter its password:</translation>
    </message>
    <message>
        <source>请输入密码：</source>
        <translation>Enter the password:</translation>
    </message>
    <message>
        <source>本程序中的账本保存在“%1”。</source>
        <translation> The ledger as this program had it is saved in “%1”.</translation>
    </message>
    <message>
        <source>已打开新的账本文件。</source>
        <translation>The new ledger file is open.</translation>
    </message>
    <message>
        <source>加入了 %1 条账目。</source>
        <translation> %1 entries were added.</translation>
    </message>
    <message>
        <source>修改了 %1 条账目。</source>
        <translation> %1 entries were modified.</translation>
    </message>
    <message>
        <source>删除了 %1 条账目。</source>
        <translation> %1 entries were deleted.</translation>
    </message>
    <message>
        <source>%1 条更改在新的账本中找不到五项内容完全相同的记录，只保存在“%2”中。</source>
        <translation> %1 changes found no entry equal in all five fields in the new ledger and are kept only in “%2”.</translation>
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
    <name>StatementImport</name>
    <message>
        <source>合计</source>
        <translation>Total</translation>
    </message>
    <message>
        <source>外币金额 %1 %2，没有人民币金额，不导入</source>
        <translation>Foreign amount %1 %2, no amount in yuan: not imported</translation>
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
    <message>
        <source>累计结余</source>
        <translation>Running balance</translation>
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
<context>
    <name>StatusBarParts</name>
    <message>
        <source>状态条</source>
        <translation>Status bar</translation>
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
    <message>
        <source>放弃对这条定期记账的修改吗？</source>
        <translation>Discard the changes to this recurring entry?</translation>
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
<context>
    <name>UiLanguage</name>
    <message>
        <source>orvandel：设置文件“%1”不是不超过 64 KB 的普通文件，已忽略。</source>
        <translation>orvandel: the settings file &quot;%1&quot; is not a regular file of at most 64 KB; it is ignored.</translation>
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
</TS>
