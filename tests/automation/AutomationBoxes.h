// The automation's answers to message boxes, given instead of a person's once a script says so.
#pragma once

#include <string>

#include "automation/AutomationScript.h"
#include "win32/Messages.h"

// The button the answer names when the box has it; otherwise what closing the box without a choice
// gives (OK for a box with only OK, No for Yes and No, Cancel for OK and Cancel).
int AutomatedAnswer(AutomationAnswer answer, UINT boxType);

// From now on every message box is answered so, without showing; each is noted on standard error.
// With `release` named, a box stays open (the event loop running, as under a shown box) until that
// file exists, or for a minute at most.
void AnswerBoxes(AutomationAnswer answer, const std::string& release = {});
