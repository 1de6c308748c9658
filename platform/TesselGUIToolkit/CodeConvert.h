#pragma once

#include <QByteArray>
#include <QString>

#include <string>

class QTextCodec;

// Conversions between the business layer's 8-bit texts and QString. The default codec is UTF-8
// (tests may set another). Pure and safe on any thread.
namespace TesselGUIToolkit {

QString ConvertToUnicode(const std::string& text, QTextCodec* codec = nullptr);
QString ConvertToUnicode(const char* text, QTextCodec* codec = nullptr);
QString ConvertToUnicode(const QByteArray& text, QTextCodec* codec = nullptr);
std::string ConvertFromUnicode(const QString& text, QTextCodec* codec = nullptr);

// The codec used when none is given.
QTextCodec* DefaultCodec();

} // namespace TesselGUIToolkit
