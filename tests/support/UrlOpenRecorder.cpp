/*
 * Registers this object's open slot as the desktop URL handler for file, http and https while it
 * lives, and unsets all three when destroyed.
 */
#include "support/UrlOpenRecorder.h"

#include <QDesktopServices>

static const char *const Schemes[] = {"file", "http", "https"};

UrlOpenRecorder::UrlOpenRecorder()
{
    // The handler is called by method name, so open must remain a slot.
    for (const char *scheme : Schemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
}

UrlOpenRecorder::~UrlOpenRecorder()
{
    for (const char *scheme : Schemes)
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}
