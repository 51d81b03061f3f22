#pragma once
// Blocking newsroom calls (logins, listings, transfers) run on this pool, not
// on Qt's shared one: Qt paints and converts images on the shared pool, which
// is only as large as the machine has cores, and a stalled server would hold
// it and freeze the window. Any thread.

class QThreadPool;

QThreadPool *BekleyenIsHavuz();
