#pragma once
// The memo half of the dBASE engine: the text of a memo field in the ".dbt" file beside a
// table. The table's open (dbase_open through dbase_dbtopen) opens the memo file and reads
// its header: next free block (offset 0), block size (offset 20), and the style:
//   block-header style  a memo starts with FF FF 08 00, a 32-bit length (text + 8), then
//                       the text; it runs on into the following blocks;
//   end-mark style      ("dbf" at offset 8) the text, then 1A 1A, in blocks of 512 bytes.
// A memo field holds the number of its first block as decimal text; 0 or empty is none.
// Memos are never freed: a rewritten memo that no longer fits moves to the end of the file
// and its old first block gets the new number in its first four bytes. Texts are stored
// byte for byte in Windows-1252.
#include <QString>

class DbaseInstanz;

constexpr int kMemoBlockkopf = 0; // memoStil of the block-header style
constexpr int kMemoEndmarke = 1;  // memoStil of the end-mark style

// The memo of that memo field of the current record of instance 1. Sets the memo status:
// 0 read, -1 memo file not open, -2 no memo (block 0), -3 block outside the file.
QString dbase_dbtreadmemo(int feld);
// Stores the text as the memo of that field of the record in the record buffer of
// instance 1 (read from the table, or a new record whose memo fields are "0"). When the
// memo moves, the field gets the new first block and the record is written at satz.
// 0, or -1 when the memo file is not open.
int dbase_dbtwritememo(quint32 satz, int feld, const QString &text);

// The same on any engine instance (tools, tests, fuzzing).
QString MemoLesen(DbaseInstanz &t, int feld);
int MemoSchreiben(DbaseInstanz &t, quint32 satz, int feld, const QString &text);

// Creates an empty memo file of that style (header block only, next free block 1).
// False when it cannot be written.
bool DbaseMemoDateiAnlegen(const QString &pfad, int stil, quint32 blockgroesse = 512);
