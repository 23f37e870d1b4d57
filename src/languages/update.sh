#!/bin/sh
# Refreshes the three main catalogues from the sources: texts new in the
# sources are added unfinished, known ones keep their translations, vanished
# ones are kept as obsolete (and revived should they come back). Fill in the
# Polish and Swedish translations afterwards (linguist or an editor).
# The brand catalogues in the brand folders hold only the three BRANDING
# entries and are edited by hand.
#   src/languages/update.sh [more source folders...]
set -e
cd "$(dirname "$0")/.."
for entry in English:en_GB Polish:pl_PL Swedish:sv_SE; do
  lupdate -silent -recursive . "$@" -extensions cpp,h,qml,js -locations none \
    -source-language en -target-language "${entry#*:}" -ts "languages/${entry%%:*}.ts"
done
