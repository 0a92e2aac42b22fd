# Reads a curve CSV file as python's csv module does (';', never quoted, Windows-1252) and
# prints: the number of curve blocks, then per block its number and point count and
# whether its X and Y lines hold that many values, then the stored and the computed
# checksum (byte sum of the fields above "scale:" times the multiplier, mod 2^32).
import csv
import sys

with open(sys.argv[1], 'rb') as f:
    roh = f.read()
text = roh.decode('cp1252')
zeilen = list(csv.reader(text.splitlines(), delimiter=';', quoting=csv.QUOTE_NONE))
c = max(i for i, z in enumerate(zeilen) if z and z[0] == 'curves:')
s = max(i for i, z in enumerate(zeilen) if z and z[0] == 'scale:')
p = max(i for i, z in enumerate(zeilen) if z and z[0] == 'checksum:')
bloecke = []
for k in range(25):
    kopf = zeilen[c + 4 * k + 1]
    n = int(kopf[2])
    x = zeilen[c + 4 * k + 2][1:1 + n]
    y = zeilen[c + 4 * k + 3][1:1 + n]
    bloecke.append((int(kopf[1]), n, len(x) == n and len(y) == n))
summe = 0
for z in zeilen[:s]:
    for zelle in z:
        summe += sum(zelle.encode('cp1252'))
print(len(bloecke))
for b in bloecke:
    print(b[0], b[1], 1 if b[2] else 0)
print(int(zeilen[p][1]), (summe * 2654435761) % (1 << 32))
