// Asking a window for its text without letting the user-interface thread wait on another
// thread for longer than a bound: windows of other threads are asked by helper threads.
#pragma once

#include <windows.h>

#include "app/text.h"

// The platform counts a thread that has taken no messages for this long as hung.
inline constexpr DWORD kHungAfterMs = 5000;

// How long each of the two text messages may take: until the platform would count the thread as
// hung. Only a helper waits that long (the asking thread stops waiting for it after
// kTitleAnswerWaitMs, and its own windows answer inside the send), so a window that is merely
// slow keeps one helper instead of making every tick wait. Under Wine a WM_GETTEXTLENGTH sent to
// another process, the first of the two, waits until the receiver is free, whatever the timeout.
inline constexpr UINT kTitleMessageTimeoutMs = kHungAfterMs;

// How long the asking thread waits for a helper's whole answer.
inline constexpr DWORD kTitleAnswerWaitMs = 200;

// Helpers at most. A helper asking a window that does not answer stays in the send, so each such
// window keeps one; once all of them are taken, other threads' windows have no title.
inline constexpr int kTitleHelpers = 4;

// WM_GETTEXTLENGTH, then WM_GETTEXT with room for that length and a terminator, sent from the
// calling thread. The empty text when a send fails or times out, when the length is below 1 or
// when the buffer cannot be had.
Text AskWindowText(HWND window);

// The same question, asked by a helper and waited for at most kTitleAnswerWaitMs; the empty
// text when no answer came in that time. While it waits, the calling thread handles the messages
// that other threads send to its windows, as it would inside SendMessage, and nothing else. A
// window whose thread the platform counts as hung, or one of a thread with an earlier question
// still unanswered, gets the empty text at once, without a question. Call it only from one thread
// (a sent message it handles may call it again), and not for a window of that thread: those are
// asked directly.
Text AskWindowTextThroughHelper(HWND window, DWORD thread);
