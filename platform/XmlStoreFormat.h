#pragma once

#include "platform/GatheredBytes.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

namespace platform {

class ManagedObject;
class ManagedObjectModel;

// The store's file format, version 2 (UTF-8 XML):
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <store model="Vantrel" version="2">
//     <object entity="Host">
//       <attribute name="cache"><![CDATA[{"status":"SUCCESS"}]]></attribute>
//       <attribute name="control" encoding="utf-16le-base64">ewAKAA==</attribute>
//       <attribute name="domain"><![CDATA[example.test]]></attribute>
//     </object>
//   </store>
//
// One <object> per record, in no particular order; one <attribute> per
// attribute that is present (an absent attribute has no element, an empty one
// has an empty element), sorted by name. A text is stored as CDATA, so that
// the long answers the store holds keep their own size and need no escaping;
// a "]]>" in it closes the section after "]]" and opens the next. A text that
// XML 1.0 cannot carry exactly (control characters, carriage returns, unpaired
// surrogates, U+FFFE/U+FFFF) is stored as the base64 of its UTF-16
// little-endian code units, marked by encoding="utf-16le-base64".
//
// Version 1 differs only in storing texts as escaped character data; it is
// still read, and the next save writes version 2. Reading is strict: another
// version or model, an unknown entity or attribute, a repeated attribute, a
// document type (and so any entity of its own), text outside the attributes,
// bytes that are not UTF-8, a declaration of another encoding or any malformed
// XML makes the whole file unreadable rather than partly read.
namespace XmlStoreFormat {

inline constexpr int version = 2;

QByteArray write(const ManagedObjectModel &model, const std::vector<const ManagedObject *> &objects);
// The same bytes in pieces, the long texts read from the file among them
// referred to where they are: the objects must outlive the result.
GatheredBytes writePieces(const ManagedObjectModel &model, const std::vector<const ManagedObject *> &objects);

// The records of the file, or nothing with `error` set when it cannot be read.
// Texts in the layout write() produces are checked but not decoded: the
// records share `bytes` and decode a text when it is first read.
std::optional<std::vector<ManagedObject>> read(const ManagedObjectModel &model, const QByteArray &bytes,
                                               QString *error);

} // namespace XmlStoreFormat

} // namespace platform
