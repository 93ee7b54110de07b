/*
 * Declares the support page address, the about box texts and the help actions.
 */
#pragma once

#include <QString>

struct Program;

QString SupportPageAddress();
QString AboutBoxTitle();
QString AboutBoxText();

void ShowAboutBox(Program& p);
void OpenSupportPage(Program& p);
