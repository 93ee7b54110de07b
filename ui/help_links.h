/*
 * Declares the address and text getters and the about and support actions.
 */
#pragma once

#include <QString>

struct Program;

QString SupportPageAddress();
QString WebViewPageAddress();
QString FooterNotice();
QString AboutBoxTitle();
QString AboutBoxText();

void ShowAboutBox(Program& p);
void OpenSupportPage(Program& p);
