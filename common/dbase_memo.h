#pragma once
// The memo half of the dBASE engine: the text of a memo field in the ".dbt" file beside a
// table. The table's open (dbase_open through dbase_dbtopen) opens the memo file and reads
// its header: next free block (offset 0), block size (offset 20), and the style:
//   block-header style  a memo starts with FF FF 08 00, a 32-bit length (text + 8), then
//                       the text; it runs on into the following blocks;
//   end-mark style      the text, then 1A 1A, in blocks of 512 bytes; the file has "dbf"
//                       at offset 8, or (as dBASE III writes it) no block size at offset 20.
// A block among the first ones that starts with FF FF 08 00 decides for the block-header
// style. A memo field holds the number of its first block as decimal text; 0 or empty is
// none. Texts are stored byte for byte in Windows-1252.
//
// Several workstations share the file. The next free block is read from the header at
// each read and each allocation (never kept from an earlier one), under the memo file's
// lock for an allocation, and checked against the file: one below the first memo block or
// beyond the file's end counts as the end of the file. Memos are never freed: a memo that
// fits its old blocks is rewritten there when its first block proves to be the start of a
// memo of this file's style; otherwise it moves to new blocks at the end, and only once the
// new text and the record pointing at it are on the disk does the old first block get the
// new number in its first four bytes.
#include <QString>

class DbaseInstanz;

constexpr int kMemoBlockkopf = 0; // memoStil of the block-header style
constexpr int kMemoEndmarke = 1;  // memoStil of the end-mark style

// The memo of that memo field of the current record of instance 1. Sets the memo status:
// 0 read, -1 memo file not open, -2 no memo (block 0), -3 block outside the file,
// kMemoAbgeschnitten the file ends before the memo does (what is there is returned). Both
// damages are reported once, naming the memo file and the record; the text read then is
// not stored again by a write of it unchanged (the write succeeds and leaves the memo).
constexpr int kMemoAbgeschnitten = -4;
QString dbase_dbtreadmemo(int feld);
// Stores the text as the memo of that field of the record in the record buffer of
// instance 1 (read from the table, or a new record whose memo fields are "0"). When the
// memo moves, the field gets the new first block and the record is written at satz
// (letzterGeschrieben then tells where it went). 0; -1 when the memo file is not open;
// kMemoSchreibfehler when the memo or the record could not be written: the record in the
// file and in the buffer still points at its old memo (a moved memo's old blocks are
// untouched; an in-place rewrite takes the room the file lacks before it touches them).
constexpr int kMemoSchreibfehler = -2;
int dbase_dbtwritememo(quint32 satz, int feld, const QString &text);

// The same on any engine instance (tools, tests, fuzzing).
QString MemoLesen(DbaseInstanz &t, int feld);
int MemoSchreiben(DbaseInstanz &t, quint32 satz, int feld, const QString &text);

// Reads the header of a memo file just opened into the instance: the style, the block
// size and the next free block.
void MemoKopfLesen(DbaseInstanz &t);
// The next free block as the header gives it now, checked against the file (also kept in
// memoNaechsterBlock).
quint32 MemoNaechsterBlock(DbaseInstanz &t);

// Creates an empty memo file of that style (header block only, next free block 1).
// False when it cannot be written.
bool DbaseMemoDateiAnlegen(const QString &pfad, int stil, quint32 blockgroesse = 512);
