/*
 * Declares the command that changes the ledger's password after asking for it.
 */
#pragma once

struct Program;

void PasswordSettings(Program& p);
