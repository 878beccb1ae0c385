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


def bold_label(cid, text):
    """A bold label: the layouter measures labels in the dialog's font, so blanks make up the width."""
    return f'LABEL {cid} "{text}{" " * (len(text) // 8 + 1)}" {BOLD}'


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


# ---- accumulated income and the expansion fund

def ackumulerad(ny):
    first = 1999 if ny else 1998
    left, right = (118, 119) if ny else (206, 207)
    years = [(111, 0), (130, 1), (131, 2), (132, 3), (133, 4), (134, 5), (135, 6), (136, 7), (137, 8)]
    rows = ['  COLUMNS']
    rows += ['  ' + r for r in group(left, 'Beskattningsbar inkomst',
                                     ['    ROW  LABEL -1 "Taxeringsår"  LABEL -1 ""'] +
                                     [row(str(first + k), num(cid)) for cid, k in years])]
    rows += ['  NEXT']
    rows += ['  ' + r for r in group(right, 'Ackumulerad inkomst', [
        row('Antal fördelningsår bakåt (inkl. besk.året)', num(138, '"##"')),
        row('Antal framtida fördelningsår', num(139, '"##"')),
        row('Inkomst att fördela', num(140)),
        '    ROW  PUSH 141 "Specifikation" FONT "Arial" 8 400 ITALIC'])]
    rows += ['  END']
    return rows + buttons()


def expmedel(ny):
    return group(123 if ny else 118, 'Expansionsfond', [
        row('Ökning av expansionsfond', num(139)), row('Minskning av expansionsfond', num(138))]) + buttons()


# ---- property tax, wealth tax, yield tax and VAT

def fastighetsskatt(ny):
    hyreshus, nedsatt = ('0,4 %', '0,2 %') if ny else ('0,5 %', '0,25 %')
    return group(118, 'Underlag', [
        row('Småhus samt tomt 1,0 %', num(115)),
        row('Småhus samt tomt 0,5 %', num(144)),
        row('Privatbostad i utlandet 1,0 %', num(116)),
        row(f'Hyreshus samt tomt {hyreshus}', num(117)),
        row(f'Hyreshus samt tomt {nedsatt}', num(142)),
        row('Lokaler 1,0 %', num(100)),
        row('Industrienhet, värmekraftverk 0,5 %', num(143)),
        row('Elproduktionsenhet, vattenkraftverk 1,7 %', num(113))]) + buttons()


def formogenhet(ny):
    def ro(cid):
        return num(cid, SIGNED, disabled=True)

    def signed(sign, label, cid):
        return row(label, f'LABEL -1 "{sign}"', ro(cid))
    rows = group(118, 'Beräkning av förmögenhetsskatt', [
        row('Förmögenhet deklarant', 'LABEL -1 ""', num(138, SIGNED)),
        row('Förmögenhet make', 'LABEL -1 ""', num(139, SIGNED)),
        row('Förmögenhet övriga', 'LABEL -1 ""', num(140, SIGNED)),
        f'    ROW  {bold_label(179, "Summa positiv förmögenhet")}  LABEL -1 ""  {ro(177)}',
        signed('', 'Total förmögenhet', 178),
        signed('-', 'Avgår fribelopp', 104),
        signed('=', 'Beskattningsbar förmögenhet', 125),
        f'    ROW  {bold_label(180, "Familjens förmögenhetsskatt")}  LABEL -1 "* 1,5 %"  {ro(112)}'])
    rows += group(119, 'Fördelning av förmögenhetsskatt', [
        signed('', 'Deklarantens förmögenhet', 111),
        signed('/', 'Summa positiv förmögenhet', 130),
        signed('*', 'Familjens förmögenhetsskatt', 131),
        signed('=', 'Deklarantens skatt', 153),
        signed('-', 'Avgår eventuell begränsning', 103),
        f'    ROW  {bold_label(181, "Deklarantens")}',
        f'    ROW  {bold_label(182, "förmögenhetsskatt")}  LABEL -1 ""  {ro(110)}'])
    return rows + buttons()


def avkast(ny):
    return group(123, 'Underlag', [row('Avkastningsskatt 15 %', num(138)),
                                   row('Avkastningsskatt 27 %', num(139))]) + buttons()


def mervarde(ny):
    return group(118, 'Mervärdeskatt', [row('Utgående mervärdeskatt', num(139, SIGNED)),
                                        row('Ingående mervärdeskatt', num(138, SIGNED))]) + [
        '  ROW  LABEL -1 "NOT: Mervärdesskatten hämtas från Inkomstdeklaration vid automatisk överföring"'] + buttons()


# ---- self-employment contributions and payroll tax

RATE = '"###.00"'
REDUCTION = '"##,###,###"'
CONTRIBUTIONS = [('Sjukförsäkring', 115, 116), ('Efterlevandepension', 117, 142), ('Ålderspension', 143, 100),
                 ('Föräldraförsäkring', 113, 144), ('Arbetsskadeavgift', 108, 107), ('Löneavgift', 154, 109),
                 ('Arbetsmarknadsavgift', 155, 101)]


def currentvalues(ny):
    base, ceiling, partner = (('(Avgiftsunderlag * 2,5%)', '(max 4500)', '(max 18540)') if ny
                              else ('(Avgiftsunderlag * 5%)', '(max 9000)', '(max 37080)'))
    ro = lambda cid, pic=AMOUNT: num(cid, pic, disabled=True)
    rows = ['  GROUP 118',
            f'    ROW  LABEL -1 ""  {bold_label(119, "%")}  {bold_label(120, "Egenavgifter (kr)")}']
    rows += [row(name, ro(r, RATE), ro(a)) for name, r, a in CONTRIBUTIONS]
    rows += [f'    ROW  {bold_label(161, "Avgifter före nedsättning")}  {ro(138, RATE)}  {ro(139)}',
             f'    ROW  {bold_label(162, "Nedsättning egenavg")}  LABEL -1 "{base} {ceiling}"  {ro(140)}',
             f'    ROW  {bold_label(164, "Summa egenavgifter m.m.")}  LABEL -1 ""  {ro(159)}',
             '  END']
    rows += group(121, 'Nedsättning Egenavgifter', [
        row('Nedsättning av arb. giv. avg i näringsverksamhet', num(111, REDUCTION)),
        row('Nedsättning av egenavg övr. delägare i handelsbolag', num(130, REDUCTION), f'LABEL -1 "{partner}"'),
        row('Nedsättning egenavg.', ro(131, REDUCTION)),
        '    ROW  LINE -1',
        f'    ROW  {bold_label(163, "Summa")}  {ro(156)}'])
    rows += group(122, 'Nedsättning egenavgifter stödområde', [
        '    ROW  LABEL 36 "Nedsättning av arb. giv. avg"  LABEL 37 "i näringsverksamhet"  ' + num(136, REDUCTION),
        '    ROW  LABEL 38 "Nedsättning av egenavg"  LABEL 39 "övr. delägare i handelsbolag"  ' + num(137, REDUCTION)
        + '  LABEL 45 " (max 85200)"',
        '    ROW  LABEL 48 "Nedsättning stödområde"  LABEL -1 ""  ' + ro(105),
        '    ROW  LINE 1000',
        f'    ROW  {bold_label(46, "Summa")}  LABEL -1 ""  {ro(157)}'], font=BOLD)
    rows += ['  ' + row('Total nedsättning av egenavgifter', ro(158)),
             f'  ROW  {bold_label(160, "Egenavgifter att betala")}  {ro(102)}']
    return rows + buttons()


def egenavgifter(ny):
    year = 2007 if ny else 2006
    left = group(118, 'Underlag egenavgifter', [
        row('Aktiv näringsverksamhet', num(114, '"-##,###,###"', disabled=True)),
        row('Annat förvärvsarbete än anställning', num(117)),
        row('Avgår: sjukpenning i näringsverks.', num(108))])
    left += group(119, 'Underlag löneskatt', [
        row('Passiv näringsverksamhet', num(142, '"-##,###,###"', disabled=True)),
        row('Pensionsförsäkringspremie', num(143)),
        row('Pensionskostnader', num(100)),
        row('Avgår: sjukpenning i näringsverks.', num(107))])
    left += group(120, 'Övrigt', [row('Anställningsinkomst', num(116))])
    right = group(121, 'Karensdagar', [
        '    ROW  RADIO 165 "0 karensdagar" GROUPSTART TABSTOP',
        '    ROW  RADIO 166 "3 karensdagar"',
        '    ROW  RADIO 167 "30 karensdagar"'])
    right += group(122, 'Stödområde', [
        '    ROW  RADIO 168 "Nedsättning 0 procent" GROUPSTART TABSTOP',
        '    ROW  RADIO 169 "Nedsättning 10 procent"',
        '    ROW  RADIO 170 "Inga egenavgifter"',
        '    ROW  LABEL -1 "Om enbart viss del av ersättning berättigar"',
        row('till utvidgat företagsstöd, ange belopp', num(155, REDUCTION))])
    right += group(123, 'Övrigt', [
        f'    ROW  RADIO 171 "Hel ålderspension under {year} (förtida uttag)" GROUPSTART TABSTOP',
        '    ROW  RADIO 172 "Hel aktivitetsersättning/sjukersättning"',
        f'    ROW  LABEL -1 "     under hela eller del av {year}"',
        f'    ROW  RADIO 173 "Avlidit under {year}"',
        '    ROW  RADIO 174 "Inget av ovanstående"'])
    right += group(124, 'Nedsättning egenavgifter', [
        row('Egenavgifter att betala', num(154, REDUCTION, disabled=True), 'BITMAPBUTTON 175 "Ä&ndra"',
            'BITMAPBUTTON 176 "Sp&ec"')])
    rows = ['  COLUMNS'] + ['  ' + r for r in left] + ['  NEXT'] + ['  ' + r for r in right] + ['  END']
    return rows + buttons()


def specegenavgifter(ny):
    rows = ['  GROUP 120',
            f'    ROW  LABEL -1 ""  {bold_label(118, "Ursprungliga värden")}  {bold_label(119, "Dina värden")}']
    rows += [row(name, num(r, RATE, disabled=True), num(c, RATE)) for name, r, c in CONTRIBUTIONS]
    rows += ['  END', '  ROW  PUSH 141 "Återställ värden"']
    return rows + buttons()


# ---- interest on the final tax

def ranta(ny):
    date = 'PICTURE "X(8)"'
    rows = group(118, 'Beräknas', ['    ROW  RADIO 165 "Manuellt" GROUPSTART TABSTOP  RADIO 166 "Automatiskt"'])
    rows += group(207, None, [
        row('Basränta (datum)', f'EDIT 114 {date}', num(115, RATE), 'LABEL -1 "%"'),
        row('Basränta, ändrad (datum)', f'EDIT 116 {date}', num(117, RATE), 'LABEL -1 "%"'),
        row('Beslutsdatum slutlig skatt', f'EDIT 142 {date}'),
        row('Betalningsdag', f'EDIT 143 {date}'),
        '    ROW  LABEL 2010 "Kostnadsränta"  ' + num(100, disabled=True)])
    note = 'OBSERVERA! Denna beräkning är endast ett förslag på ränta och kan komma att misstämma'
    # Measured in the dialog's font like every label: blanks make up the larger bold font.
    rows += [f'  ROW  LABEL 210 "{note}{" " * (len(note) // 2)}" FONT "Arial" 10 700']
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
    (707, 688, 'Ackumulerad inkomst', ackumulerad),
    (713, 694, 'Expansionsmedel', expmedel),
    (714, 695, 'Fastighetsskatt', fastighetsskatt),
    (715, 696, 'Förmögenhet', formogenhet),
    (709, 690, 'Avkastningsskatt', avkast),
    (719, 699, 'Mervärdeskatt', mervarde),
    (711, 692, 'Egenavgifter', currentvalues),
    (712, 693, 'Egenavgifter och löneskatt ', egenavgifter),
    (722, 702, 'Egenavgifter', specegenavgifter),
    (725, 730, 'Kostnads och intäktsränta', ranta),
]


def write(name, what, dialogs):
    """Writes <name>.vrc from the pairs of twins (this year's id, next year's id, caption, layout)."""
    out = [f'// {what}, this year and next year.',
           f'// Written by {name}.py from one layout per pair of twins: edit that, not this.', '']
    for cu, ne, caption, layout in dialogs:
        for ident, ny in ((cu, False), (ne, True)):
            out.append(f'DIALOG {ident} "{caption}"')
            out.append('  FONT "Helv" 8')
            out += layout(ny)
            out.append('END')
            out.append('')
    with open(os.path.join(HERE, name + '.vrc'), 'w', encoding='utf-8') as f:
        f.write('\n'.join(out))


def main():
    write('tax_person_dialogs', "The detail dialogs of the person's tax calculation", DIALOGS)


if __name__ == '__main__':
    main()
