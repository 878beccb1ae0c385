#!/usr/bin/env python3
"""Writes tax_person_dialogs.vrc: the detail dialogs of the person's tax calculation.

Each dialog comes in two twins, this year's and next year's, drawn from one layout below; the few
places where the years differ take the year as an argument. Run it after changing a layout:
python3 tax_person_dialogs.py.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))

BOLD = 'FONT "Arial" 8 700'
AMOUNT = '"###,###,###"'
SIGNED = '"-###,###,###"'


def num(cid, pic=AMOUNT, disabled=False):
    return f'NUMBER {cid} PICTURE {pic}' + (' DISABLED' if disabled else '')


def row(label, *controls):
    lab = f'LABEL -1 "{label}"  ' if label is not None else ''
    return '    ROW  ' + lab + '  '.join(controls)


def group(cid, caption, rows, font=BOLD):
    cap = f' "{caption}"' if caption else ''
    return [f'  GROUP {cid}{cap} {font}'] + ['  ' + r for r in rows] + ['  END']


def buttons(*extra):
    return ['  BUTTONS  ' + '  '.join(list(extra) + ['BITMAPBUTTON 1 "&OK" BITMAP 357',
                                                    'BITMAPBUTTON 2 "&Avbryt" BITMAP 358',
                                                    'BITMAPBUTTON 353 "&Hjälp" BITMAP 361'])]


def display(rows):
    """Rows of (control, label, picture) shown only."""
    return [row(label, num(cid, pic, disabled=True)) for cid, label, pic in rows]


# ---- fees and municipal taxes

def kommskatter(ny):
    return group(118, 'Kommunalskatter', display([
        (114, 'Kommunal inkomstskatt', AMOUNT), (116, 'Kyrkoavgift', AMOUNT),
        (117, 'Begravningsavgift', AMOUNT), (142, 'Totalt kommunalskatter m.m', AMOUNT)])) + buttons()


def avgifter(ny):
    note = ' (max 8.07 IBB)' if ny else '(max 8.07 IBB)'
    italic = 'FONT "Arial" 8 400 ITALIC'
    return ['  GROUP 123 "Underlag" ' + BOLD] + ['  ' + r for r in [
        '  ROW  LABEL 146 "Inkomst av anställning:" ' + BOLD + '  LABEL -1 ""',
        row('Inkomster', num(115)),
        row('Avgår: summa belopp under 1000 kr', num(116)),
        row('Underlag', num(117, disabled=True), f'LABEL 150 "{note}" {italic}'),
        row(None, 'LABEL 151 "(" FONT "Arial" 12', 'LABEL -1 "Underlag _ Kod 120"', num(107, disabled=True),
            'LABEL 152 ")" FONT "Arial" 12', 'LABEL -1 "* 7 % ="', num(142, disabled=True)),
        '  ROW  CHECK 145 "Hämta ej belopp under 1000 automatiskt"',
        '  ROW  LABEL 147 "Inkomst av annat förvärvsarbete:" ' + BOLD + '  LABEL -1 ""',
        row('Inkomster', num(143)),
        row('Avgår: summa belopp under 1000 kr', num(100)),
        row('Underlag', num(113, disabled=True), f'LABEL 149 "(max 8.07 inkomstbasbelopp)" {italic}'),
        row('* 7 % =', num(144, disabled=True)),
        '  ROW  LABEL 148 "Total pensionsavgift:" ' + BOLD + '  LABEL -1 ""',
        row(' =', num(108, disabled=True))]] + ['  END'] + buttons()


# ---- income information and accounts

def inkuppgifter(ny):
    tjanst = 176 if ny else 208
    rows = [
        '  GROUP 123 "Tjänst och näringsverksamhet" ' + BOLD,
        f'      ROW  BITMAPBUTTON {tjanst} "&Tjänst inkl. pension"  {num(114)}',
        '  ' + row('Aktiv näringsverksamhet', num(115, '"-##,###,###"')),
        '  ' + row('Passiv näringsverksamhet', num(116, '"-##,###,###"')),
        '  ' + row('Allmänna avdrag', 'LABEL 180 "-" FONT "Arial" 12 700', num(117)),
        '  ' + row('Avdrag nyckelperson', 'LABEL 187 "-" FONT "Arial" 12 700', num(101, disabled=True)),
        '  ' + row('SUMMA', num(108, disabled=True)),
        '  END',
    ]
    rows += group(118, 'Pensionärer', [
        row('Erhållen pension (p14, ej p15)', num(157)),
        row('Privat pensionsförsäkring mm (p15)', num(183))])
    rows += group(124, 'Kapital', [row('Kapital', num(100, '"-###,###,###"')),
                                   '    ROW  BITMAPBUTTON 184 "&Specifikation, Kapital"'])
    rows += group(119, 'Ersättningar från fåmansföretag', [row('Ersättning', num(136))])
    year = 2007 if ny else 2006
    grund = [row('Antal månader i Sverige', num(134, '"##"')),
             f'    ROW  CHECK 145 "Ålderpension 1/11 {year} eller senare"',
             f'    ROW  CHECK 186 "Inflyttad under januari {year}"']
    if not ny:
        grund.append('    ROW  CHECK 209 "Extra grundavdrag (stödområde A)"')
    rows += group(120, 'Grundavdrag', grund)
    rows += group(122, None, ['    ROW  CHECK 185 "Utländsk nyckelperson"'])
    return rows + buttons('BITMAPBUTTON 175 "&Sjöinkomst"')


def account(tax_label, button):
    def body(ny):
        rows = group(118, 'Beskattningsbar förvärvsinkomst', display([
            (114, 'Tjänst', AMOUNT), (115, 'Näringsverksamhet', AMOUNT), (116, 'Avgår: Allmänna avdrag', AMOUNT),
            (142, 'Taxerad förvärvsinkomst', AMOUNT), (100, 'Avgår: Pensionsavgift', AMOUNT),
            (113, 'Grundavdrag', AMOUNT), (117, 'Sjöinkomstavdrag', AMOUNT),
            (108, 'Beskattningsbar förvärvsinkomst', AMOUNT)]))
        rows += group(119, 'Inkomstskatter', display([(107, tax_label, AMOUNT)]))
        return rows + buttons(button)
    return body


def tjanstspec(ny):
    travel, other = ('- 8000 kr =', '- 5000 kr =') if ny else ('- 7000 kr =', '- 1000 kr =')
    rows = group(118, 'Inkomster - Tjänst', display([(114, 'Inkomster', AMOUNT)]))
    rows += group(119, 'Avdrag - Tjänst', [
        row('Resor t.o.f arbete', num(115, disabled=True), f'LABEL -1 "{travel}"', num(116, disabled=True)),
        row('Tjänsteresor', num(117, disabled=True)),
        row('Tillfälligt arbete m.m', num(142, disabled=True)),
        row('Övriga utgifter', num(143, disabled=True), f'LABEL -1 "{other}"', num(100, disabled=True))])
    rows += ['  ROW  LABEL 160 "Summa tjänst inkl. pension" ' + BOLD + '  ' + num(113, disabled=True)]
    return rows + buttons()


def kapitalspec(ny):
    def signed(sign, label, cid, pic=AMOUNT):
        return row(label, f'LABEL -1 "{sign}"', num(cid, pic, disabled=True))
    rows = group(118, 'Inkomster och avdrag', [
        signed('+', 'Ränteinkomster, utdelning m.m.', 114), signed('+', 'Uthyrning av privatbostad', 115),
        signed('-', 'Ränteutgifter m.m.', 116),
        row('Förvaltningsutgifter', num(117, disabled=True), 'LABEL -1 "- 1000 kr ="', 'LABEL -1 "-"',
            num(142, disabled=True)),
        signed('+', 'Kapitalvinst', 143), signed('-', 'Kapitalförlust', 100)])
    rows += group(119, 'Räntefördelning (för näringsidkare)', [
        signed('+', 'Positiv räntefördelning', 113), signed('-', 'Negativ räntefördelning', 144)])
    rows += ['  ROW  LABEL 160 "Summa överskott/underskott" ' + BOLD + '  ' + num(108, SIGNED, disabled=True)]
    return rows + buttons()


# ---- foreign tax and seafaring

def utl(ny):
    rows = group(118, 'Utländsk inkomst', [row('Förvärvsinkomst', num(138, SIGNED)),
                                           row('Kapital' if ny else 'Kapitalinkomst', num(139, SIGNED))])
    rows += group(119, 'Betald skatt i utlandet', [row('Betald övrig skatt', num(130, SIGNED)),
                                                   row('Betald kapitalskatt', num(140, SIGNED))])
    rows += group(120, 'Metod', ['    ROW  RADIO 204 "Exempt" GROUPSTART TABSTOP  RADIO 205 "Credit"  '
                                 'PUSH 141 "Manuellt belopp"'])
    rows += group(121, 'Spärrbelopp Creditmetod', [
        row('Statlig fastighetsskatt på utländsk fastighet', num(177, SIGNED)),
        row('Statlig inkomstskatt på utländsk inkomst', num(178, SIGNED)),
        row('Kommunal skatt på utländsk inkomst', num(104, SIGNED)),
        row('Kapital skatt på utländsk inkomst', num(111, SIGNED)),
        row('Summa spärrbelopp', num(125, SIGNED))])
    rows += group(122, 'Resultat Exemptmetod', [row('Din skatt har ökat med', num(112, SIGNED))])
    return rows + buttons()


def utlmanbelopp(ny):
    return group(120, 'Belopp som ska avräknas från skatten', [
        row('Övrig skatt', num(114)), row('Kapitalskatt', num(115))]) + buttons()


def sjoinkomst(ny):
    return group(118, None, [
        '    ROW  CHECK 145 "Har under året uppburit sjöinkomst från svenskt handelsfartyg"',
        '    ROW  CHECK 185 "Närfart"  CHECK 186 "Fjärrfart"',
        '    ROW  CHECK 209 "Uppburit sjöinkomst under hela året"',
        row('Om sjöinkomsten inte gäller hela året, ange dagar', num(114, '"###"')),
        row('Sjöinkomstavdrag', num(115, disabled=True)),
        row('Skattereduktion', num(116, disabled=True))]) + buttons()


# ---- limitation rule and state tax

def begransning(ny):
    return group(118, None, [
        '    ROW  LABEL -1 ""  LABEL -1 "Familjens maximala skattesänkning"  '
        'LABEL -1 "Deklarantens faktiska skattesänkning"',
        row('Förmögenhetsskatt', num(131, disabled=True), num(110, disabled=True)),
        row('Statlig skatt på inkomst', num(153, disabled=True), num(132, disabled=True)),
        row('Statlig skatt på kapital', num(103, disabled=True), num(133, disabled=True))]) + buttons()


def sskattspec(ny):
    return group(120, 'Statlig inkomstskatt', [
        '    COLUMNS',
        '      LABEL -1 ""',
        '      LABEL -1 "Statlig inkomstskatt 20 %"',
        '      LABEL -1 "Statlig inkomstskatt 25 %"',
        '    NEXT',
        f'      GROUP 118 "Underlag före avgifter" {BOLD}',
        '        ' + num(114, disabled=True),
        '        ' + num(116, disabled=True),
        '      END',
        '    NEXT',
        f'      GROUP 119 "Skatt" {BOLD}',
        '        ' + num(115, disabled=True),
        '        ' + num(117, disabled=True),
        '      END',
        '    END']) + buttons()


# ---- preliminary tax, supplementary payments, reductions

def preliminar(ny):
    return group(118, 'Skatteavdrag (Preliminär skatt)', [
        row('A-skatt', num(138)), row('Särskild A-skatt / F-skatt', num(139)),
        row('Skatt på kapitalinkomster', num(140))]) + [
        '  ROW  LABEL -1 "NOT: Fält för skatteavdrag finns på blanketterna och hämtas därifrån vid '
        'automatisk överföring. F-skatten fylls i på näringsblanketterna"'] + buttons()


def fyllnad(ny):
    return group(118, 'Kompletteringsbetalningar', [
        row('Kompletteringsbetalning senast 14/2', num(138, SIGNED)),
        row('Kompletteringsbetalning senast 3/5', num(139, SIGNED)),
        row('Saldo på skattekonto', num(140, SIGNED))]) + buttons()


def skattereduktion(ny):
    note = '    ROW  LABEL {} "(Betald före 9 december 2006)" FONT "Arial" 7'
    spec = 'PUSH {} "Specifikation" FONT "Arial" 8 400 ITALIC'

    def inner(lines):
        return ['      ' + r for r in lines]
    first = group(122, 'Kapital', [row('Underlag', num(138, SIGNED, True)), row('Reduktion', num(178, SIGNED, True))])
    first += group(123, 'Bredbandsanslutning', [
        row('Underlag', num(140)), row('Andel i fastighet', num(108, '"###"'), 'LABEL -1 "%"'),
        row('Antal bostäder/ lokaler', num(107, '"###"')), row('Reduktion', num(125, SIGNED, True))])
    first += group(121, 'Pensionsavgift', [row('Underlag', num(153, SIGNED, True)),
                                           row('Reduktion', num(103, SIGNED, True))])
    first += group(120, 'Sjöinkomstavdrag', [row('Reduktion', num(115, SIGNED, True))])
    second = group(118, 'Fackavgift', [row('Underlag', num(134, SIGNED)), row('Reduktion', num(135, SIGNED, True))]
                   + ([note.format(202)] if ny else []))
    second += group(200, 'A-kassa', [row('Underlag', num(136, SIGNED)), row('Reduktion', num(137, SIGNED, True))]
                    + ([note.format(203)] if ny else []))
    second += group(198, 'Fastighetsskatt', [
        row('Deklarants andel i fastighet', num(190, '"###.##"'), 'LABEL -1 "%"'),
        row('Fler taxenheter; deklarants andel', num(183, '"###.##"'), 'LABEL -1 "%"'),
        row('Underlag', num(191, SIGNED, True)), row('Reduktion', num(157, SIGNED, True)),
        '    ROW  ' + spec.format(141)])
    third = group(201, 'Förmögenhetsskatt', [
        row('Underlag', num(193, SIGNED, True)), row('Reduktion', num(194, SIGNED, True)),
        '    ROW  ' + spec.format(192)])
    if ny:
        third += group(119, 'Jobbskatteavdrag', [row('Arbetsinkomst', num(188, SIGNED)),
                                                 row('Reduktion', num(189, SIGNED, True))])
    else:
        third += group(124, 'Miljöförbättrande installationer', [
            '    ROW  CHECK 145 "Energieffektiva fönster"',
            '    ROW  CHECK 185 "Biobränsleeldade uppvärmningssystem"',
            row('Underlag', num(188)), row('Reduktion', num(189, SIGNED, True))])
    third += group(129, 'Stormfälld skog', [
        row('Antal m3fub', num(126, SIGNED)), row('Årlig tillväxt', num(127, SIGNED)),
        row('Reduktion', num(128, SIGNED))])
    rows = ['  GROUP 197', '    COLUMNS'] + inner(first) + ['    NEXT'] + inner(second) + ['    NEXT'] + inner(third)
    rows += ['    END',
             '    ROW  LABEL 196 "Summa" ' + BOLD + '  LABEL 199 "skattereduktion:" ' + BOLD,
             '  ' + row('Totalt exklusive reduktion stormfälld skog', num(111, SIGNED, True)),
             '  ' + row('Maximalt:', num(130, SIGNED, True)),
             '  ' + row('Kvar att utnyttja:', num(131, SIGNED, True)),
             '  ' + row('Reduktion stormfälld skog', num(195, SIGNED, True)),
             '  END']
    return rows + buttons()


# (this year's id, next year's id, caption, layout)
DIALOGS = [
    (708, 689, 'Avgifter', avgifter),
    (729, 728, 'Spec kommunalskatter', kommskatter),
    (718, 698, 'Inkomstuppgifter', inkuppgifter),
    (717, 697, 'Kommunal inkomstskatt, redovisning',
     account('Kommunal inkomstskatt', 'BITMAPBUTTON 175 "&Spec Kommunalskatter" FONT "Arial" 8 400')),
    (723, 703, 'Statlig inkomstskatt, redovisning',
     account('Statlig inkomstskatt', 'PUSH 141 "Specifikation" FONT "Arial" 8 400')),
    (735, 736, 'Specifikation, Tjänst inkl. pension', tjanstspec),
    (744, 745, 'Specifikation, Kapital', kapitalspec),
    (724, 704, 'Avräkning utländsk skatt', utl),
    (747, 746, 'Manuellt belopp', utlmanbelopp),
    (726, 727, 'Sjöinkomstavdrag', sjoinkomst),
    (710, 691, 'Begränsningsregeln', begransning),
    (738, 739, 'Specifikation, statlig skatt', sskattspec),
    (720, 700, 'Skatteavdrag (Preliminär skatt)', preliminar),
    (716, 737, 'Kompletteringsbetalning', fyllnad),
    (721, 701, 'Skattereduktion', skattereduktion),
]


def main():
    out = ['// The detail dialogs of the person\'s tax calculation, this year and next year.',
           '// Written by tax_person_dialogs.py from one layout per pair of twins: edit that, not this.', '']
    for cu, ne, caption, layout in DIALOGS:
        for ident, ny in ((cu, False), (ne, True)):
            out.append(f'DIALOG {ident} "{caption}"')
            out.append('  FONT "Helv" 8')
            out += layout(ny)
            out.append('END')
            out.append('')
    with open(os.path.join(HERE, 'tax_person_dialogs.vrc'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(out))


if __name__ == '__main__':
    main()
