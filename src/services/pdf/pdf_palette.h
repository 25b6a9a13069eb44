#pragma once

#include <QColor>
#include <QtGlobal>

// The fixed colours of the invoice and report pages, as ARGB integers.
namespace pdf::palette {

inline constexpr quint32 kInk = 0xFF0F172A;
inline constexpr quint32 kMuted = 0xFF64748B;
inline constexpr quint32 kBorder = 0xFFCBD5E1;
inline constexpr quint32 kFill = 0xFFF8FAFC;
inline constexpr quint32 kWhite = 0xFFFFFFFF;
inline constexpr quint32 kLight = 0xFFEEEEEE;
inline constexpr quint32 kBlack = 0xFF000000;

// Alpha in bits 24-31, then red, green, blue; the alpha byte becomes the opacity.
inline QColor color(quint32 argb) { return QColor::fromRgba(argb); }

}  // namespace pdf::palette
