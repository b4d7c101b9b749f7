#!/bin/sh
# demo-profile.sh FILE: writes a demo profile whose events lie around today.
set -e
day() { date -d "$1" +%m/%d/%Y; }
yearly() { date -d "$1" +%m/%d/0000; }
cat > "$1" <<EOT
[Events]
Item0=$(day today) Team meeting at 10:00 in the small room
Item1=$(day today) Call the dentist
Item2=$(day tomorrow) Lunch with Anna
Item3=$(day '+3 days') Pay the electricity bill before the office closes for the weekend
Item4=$(yearly '+5 days') Mother's birthday
Item5=$(yearly '+12 days') Wedding anniversary
[General]
LookAhead=8
UseSound=0
EOT
