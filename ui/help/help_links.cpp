#include "ui/help/help_links.h"

#include "ledger/book/book.h"
#include "platform/toolkit/toolkit.h"
#include "ui/help/help_windows.h"
#include "ui/window/window.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

QString SupportPageAddress() {
#ifdef ORVANDEL_SUPPORT_PAGE
    return QStringLiteral(ORVANDEL_SUPPORT_PAGE);
#else
    // The help page ships with the program, so it opens without any network.
    QString page = HelpPageFile(QCoreApplication::applicationDirPath());
    // The English page lies beside the Chinese one.
    if (CurrentUiLanguage() == UiLanguage::English)
        page = QFileInfo(page).dir().filePath(QStringLiteral("help_en.html"));
    return QUrl::fromLocalFile(page).toString();
#endif
}

QString AboutBoxTitle() {
    return QCoreApplication::translate("HelpLinks", "关于本系统   ");
}

QString AboutBoxText() {
    return QStringLiteral("[Velmora]Orvandel V3.2  \r\n\r\n") +
           QCoreApplication::translate(
               "HelpLinks",
               "使用说明：1.初试密码为空，第一次使用请自行修改密码；2.数据录入，输入相关帐目记录后保存即可；"
               "3.修改记录，选择上列表后，修改你所要求的数据，然后按修改记录；4."
               "删除数据，勾选上列项目删除您不需要的"
               "数据项目，删除后永不可恢复，请谨慎操作！");
}

void ShowAboutBox(Program& p) {
    p.toolkit.messageBox(ShownText::fromTranslated(AboutBoxText()), kBoxInformation,
                         ShownText::fromTranslated(AboutBoxTitle()));
}

void OpenSupportPage(Program& p) {
    // A desktop with no opener installed refuses at once; the page shipped inside the program then
    // shows in a window of its own, so the click is never lost. A browser that starts and fails
    // later is out of sight.
    if (!p.toolkit.openWebAddress(SupportPageAddress()))
        ShowHelpDocument(p);
}
