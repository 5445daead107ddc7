#pragma once

#include <QByteArray>

namespace norvel {

/// Whether the bytes begin like a gzip stream.
bool IsGzip(const QByteArray& bytes);
/// The content of a gzip stream. Throws TError when it is damaged, cut off or absurdly large.
QByteArray Gunzip(const QByteArray& bytes);

} // namespace norvel
