#!/usr/bin/env python3
"""Writes tax_entity_dialogs.vrc: the dialogs of the company's and the foundation's tax calculation.

The basis, interest and foreign-tax dialogs come in twins, this year's and next year's, drawn from
one layout below; the interest layout is the person's. Run it after changing a layout:
python3 tax_entity_dialogs.py.
"""
from tax_person_dialogs import BOLD, SIGNED, buttons, group, num, ranta, row, write

LARGE = '"-#,###,###,###"'
INCOME = '"-##,###,###,###"'
SHARE = '"###"'


def broadband():
    return group(118, 'Skattereduktion bredbandsanslutning', [
        row('Underlag', num(114)),
        row('Andel i fastighet', num(115, SHARE), 'LABEL -1 "%"'),
        row('Antal bostäder/lokaler', num(116, SHARE)),
        row('Reduktion', num(117, SIGNED, disabled=True))])


def bolag(ny):
    rows = group(123, 'Underlag inkomsskatt', [row('Inkomst av näringsverksamhet', num(100, INCOME))])
    rows += group(122, 'Avkastningsskatt', [row('Avkastningsskatt 27%', num(101, LARGE)),
                                            row('Avkastningsskatt 15 %', num(102, LARGE))])
    rows += group(120, 'Löneskatt', [row('Löneskatt 24,26 %', num(103, LARGE))])
    rows += group(119, 'Moms', [row('Utgående moms', num(105)), row('Ingående moms', num(106))])
    rows += broadband()
    rows += group(124, 'Fastighetsskatt', [
        row('Hyreshus 0,2 %' if ny else 'Hyreshus 0,25 %', num(108)),
        row('Hyreshus 0,4 %' if ny else 'Hyreshus 0,5 %', num(107)),
        row('Småhus 1,0 %', num(109)),
        row('Småhus 0,5 %', num(110)),
        row('Industrienhet 0,5 %', num(104)),
        row('Lokaler 1,0 %', num(125)),
        row('Elproduktions 1,7 % enhet', num(112))])
    rows += group(129, 'Stormfälld skog', [row('Antal m3fub', num(126, SIGNED)),
                                           row('Årlig tillväxt', num(127, SIGNED)),
                                           row('Reduktion', num(128, SIGNED))])
    return rows + buttons()


def stiftelse(ny):
    rows = group(123, 'Underlag inkomsskatt', [row('Inkomst av näringsverksamhet', num(100, INCOME))])
    rows += group(122, 'Avkastningsskatt', [row('Avkastningsskatt 27 %', num(101, LARGE)),
                                            row('Avkastningsskatt 15 %', num(102, LARGE))])
    rows += group(121, 'Pensionskostnader', [row('Löneskatt 24,26 %', num(103, LARGE))])
    rows += group(120, 'Förmögenhet:', [row('Förmögenhet', num(104, LARGE))])
    rows += group(119, 'Moms', [row('Utgående moms', num(105)), row('Ingående moms', num(106))])
    rows += broadband()
    rows += group(124, 'Fastighetsskatt', [
        row('Hyreshus 0,2 %' if ny else 'Hyreshus 0,25 %', num(108)),
        row('Hyreshus 0,4 %' if ny else 'Hyreshus 0,5 %', num(107)),
        row('Småhus 1,0 %', num(109)),
        row('Småhus 0,5 %', num(110)),
        row('Industrienhet, värmekraftverk 0,5 %', num(112)),
        row('Lokaler 1,0 %', num(111)),
        row('Elproduktionsenhet, vattenkraftverk 1,7 %', num(113))])
    return rows + buttons()


def utl(ny):
    def n(cid, disabled=False):
        return num(cid, SIGNED, disabled)
    rows = group(118, 'Utländsk skatt', [row('Summa utländsk skatt', n(114))])
    rows += group(119, 'Stalig inkomstskatt', [
        '    ROW  CHECK 145 "Manuell inmatning"',
        row('Statlig inkomstskatt', n(115)),
        row('+ Avkastningsskatt', n(116)),
        row('= Summa statlig skatt', n(117, True))])
    rows += group(120, 'Spärrbeloppsberäkning', [
        row('Utländsk inkomst', n(142)),
        row('Total inkomst (inkl. utländsk) före omkostnadsavdrag för utländsk skatt', n(143)),
        row('Summa spärrbelopp', n(100, True))])
    rows += group(121, 'Justering pga. omkostnadsavdrag för utländsk skatt', [
        row('Utländsk skatt alt. spärrbelopp (om lägre)', n(113)),
        row('Svensk skatt före omkostnadsavdrag', n(144, True)),
        row('_ Svensk skatt efter omkostnadsavdrag', n(108)),
        row('_ Avgår: skatteminskning pga. omkostnadsavdrag', n(107, True)),
        row('= Återstår', n(154, True))])
    rows += group(122, 'Skatteberäkning', [
        row('Skatt', n(109)),
        f'    ROW  LABEL 211 "Att avräkna" {BOLD}  LABEL -1 ""',
        row('Utländsk skatt som hänför sig till någon av de närmast föregående tre åren, '
            'för vilken  avräkning inte medgivits tidigare (carry forward) ', n(155)),
        row('Utländsk skatt under inkomståret', n(101)),
        row('Skatteminskning pga. omkostnadsavdrag hänförligt till utländsk skatt '
            'för vilken avräkning inte medgetts tidigare (carry forward)', n(156)),
        f'    ROW  LABEL 212 "Svensk skatt efter avräkning" {BOLD}  ' + n(102)])
    return rows + buttons()


# (this year's id, next year's id, caption, layout)
DIALOGS = [
    (705, 687, 'Underlag för bolagsskatteberäkning', bolag),
    (706, 686, 'Underlag för stiftelseskatteberäkning', stiftelse),
    (731, 732, 'Kostnads och intäktsränta', ranta),
    (733, 734, 'Kostnads och intäktsränta', ranta),
    (740, 741, 'Avräkning utländsk skatt', utl),
    (742, 743, 'Avräkning utländsk skatt', utl),
]


def main():
    write('tax_entity_dialogs', "The dialogs of the company's and the foundation's tax calculation", DIALOGS)


if __name__ == '__main__':
    main()
