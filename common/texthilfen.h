#pragma once
// The shared text buffer and the small text, number, line and CSV helpers around it.
// The buffer holds at most 254 characters; every routine that uses it overwrites it.
#include <QIODevice>
#include <QString>

constexpr int kPufferGroesse = 255; // characters, terminator included

// Copies text into ziel, cut to its first 254 characters.
void TextNachPuffer(QString &ziel, const QString &text);
void TextNachPuffer(const QString &text); // into the shared text buffer
// The text a buffer holds, up to its terminator.
QString PufferNachText(const QString &puffer);
QString PufferNachText(); // of the shared text buffer

qint32 PufferNachInt();
int ZeichenSuchenBisLeerzeichen(QChar zeichen);
int ZeichenSuchen(QChar zeichen);

void TausenderTrennzeichenSetzen();
double PufferNachDouble();
double TextNachDouble(const QString &text);
int DoubleNachPuffer(double wert);
// DoubleNachPuffer with the given decimals, taken straight out of the buffer.
QString DoubleNachText(double wert, int nachkommastellen);

// A number in the general format (shortest form, up to 15 significant digits) with the
// program's decimal separator, as log lines and labels show measured values.
QString ZahlAllgemein(double wert);
// Fixed-point text with the program's decimal separator: rounded to praezision significant
// digits, shown with stellen decimals; a value with more whole digits than praezision
// takes the scientific form.
QString FestkommaText(double wert, int praezision, int stellen);
// A number with the program's digit grouping and decimal separator and the given decimals.
QString ZahlGruppiert(double wert, int nachkommastellen);

double Runden4(double x);
double Runden3(double x);
double Runden2(double x);
double Runden1(double x);
double Runden0(double x);

int ZeileLesen(QIODevice &datei);
int ZeileSchreiben(QIODevice &datei);

int CsvFeldSchreiben(const QString &text, QIODevice &datei, QChar trenner);
void PruefsummeAddieren(const QString &text);

// Upper case by the Windows rules for texts of the Windows-1252 code page: each character
// on its own, so "ß" stays "ß" (not "SS") and a letter without a capital in the code page
// ("µ") stays as it is.
QString AnsiGross(const QString &text);
