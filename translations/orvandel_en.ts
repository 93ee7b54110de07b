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
</TS>
