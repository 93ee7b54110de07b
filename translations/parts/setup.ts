<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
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
