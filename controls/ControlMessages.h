// The private messages by which the entry controls tell their parent window.
#pragma once

#include "platform/Messages.h"

// Tab or Enter in an axis or double edit (posted); wParam 1 with Shift, lParam the id.
constexpr UINT WM_EDIT_TABENTER = WM_USER + 14;
// A letter edit (sent, lParam 0) or an ID edit (posted, lParam the new 0-based ID)
// changed; wParam the control id.
constexpr UINT WM_EDIT_IDCHANGED = WM_USER + 15;
// A numeric edit's value changed (sent); wParam the control id, lParam 0.
constexpr UINT WM_NUMERIC_CHANGED = WM_USER + 16;
// A double edit was left (posted); wParam the control id.
constexpr UINT WM_DOUBLEEDIT_LEFT = WM_USER + 18;
// The letter of a letter edit with spin changed (sent); wParam the control id.
constexpr UINT WM_ALPHA_CHANGED = WM_USER + 32;
