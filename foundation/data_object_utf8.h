#pragma once

// The data object text as UTF-8: parsed from the bytes of a file, and written to bytes or straight into
// a zlib stream, so that a large document never exists as a UTF-16 text twice its size.

#include "foundation/data_object.h"

#include <QByteArray>
#include <QString>

// Parses UTF-8 text into the holder's data as TKVLDataObject::Parse(text) does (the holder's lines are
// left as they are). Dictionaries under the key astrSharedKey whose text repeats one read before are
// copied from the first instead of parsed again; the copies share their strings. Text that is not
// UTF-8 raises TKVLParseError naming that; other faults raise the parse error of Parse(text).
void ParseDataObjectUtf8(TKVLDataObject& aobjDocument, const QByteArray& abytText,
                         const QString& astrSharedKey = QString());

// The writer's text (TKVLDataObject::ToString) as UTF-8.
QByteArray DataObjectToUtf8(const TKVLDataObject& aobjDocument);

// abytPrefix followed by the writer's text as UTF-8, compressed into one zlib stream (see
// TZlibStreamWriter). Dictionaries under the key astrSharedKey that compare equal are written and
// compressed once and their compressed bytes repeated.
QByteArray DataObjectToZlibStream(const TKVLDataObject& aobjDocument, const QByteArray& abytPrefix,
                                  const QString& astrSharedKey = QString());
