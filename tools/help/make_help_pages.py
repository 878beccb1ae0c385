#!/usr/bin/env python3
"""Writes the program's help sets from the program's own tables.

data/help/veltoran/: one page per form (every page id of the page factory's wings leads to the page
of its form), one page per dialog topic, the contents page and topics.txt.
data/help/selvind/: the information set, the forms by subject.

A form page takes its title from the main menu or the catalogue, its purpose from FORM_TEXTS below,
and, when the form has page sources in data/forms/, the sections, fields and field help of each
page, marking the fields the program fills in itself. Run it again after adding forms or pages:

    python3 tools/help/make_help_pages.py
"""

import html
import os
import re
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The wings' page tables and the subject each wing's forms belong to.
WINGS = [
    ("returnforms/main/Pages.cpp", "huvud"),
    ("returnforms/business/Pages.cpp", "naring"),
    ("returnforms/capital/Pages.cpp", "kapital"),
    ("returnforms/appendices/Pages.cpp", "bilagor"),
    ("returnforms/supplementary/Pages.cpp", "ovriga"),
    ("tax/pages/Pages.cpp", "skatt"),
    ("check/Pages.cpp", "kontroll"),
    ("app/PendingWingPages.cpp", "import"),
]

SUBJECTS = {
    "huvud": ("Deklarationer", "Huvudblanketterna: inkomstdeklarationerna för personer, aktiebolag, "
              "handelsbolag och stiftelser med sina räkenskapsschabloner och sammanställningar."),
    "naring": ("Näringsverksamhet", "Bilagor för inkomst av näringsverksamhet och det som hör till den."),
    "kapital": ("Kapital och försäljningar", "Bilagor för försäljningar av värdepapper och fastigheter, "
                "fåmansföretag och andra kapitalinkomster."),
    "bilagor": ("Bilagor och avskrivningar", "Bilagor med avskrivningsunderlag, balansräkningar och "
                "specifikationer som hör till räkenskaperna."),
    "ovriga": ("Övriga blanketter", "Kompletterande blanketter: tjänsteinkomster med egenavgifter, "
               "ansökningar, meddelanden och programmets egna hjälpblanketter."),
    "skatt": ("Skatteberäkning", "Skatteberäkningarna för det aktuella och nästa år med rapporter och "
              "underlag."),
    "kontroll": ("Deklarationskontroll", "Programmets kontroll av deklarationen och dess anmärkningar."),
    "import": ("Import", "Sidor som visar importerade transaktioner."),
}

# What a form is for, in the program's words. Forms without an entry get their subject's text.
FORM_TEXTS = {
    "1": "Inkomstdeklaration 1 är huvudblanketten för en fysisk person och för dödsbon. Den samlar "
         "inkomster av tjänst, kapital och näringsverksamhet, allmänna avdrag och underlag för "
         "fastighetsskatt. Flera rader hämtar sina belopp från bilagorna (T1, T2, KL, K4, K10 m.fl.); "
         "programmet räknar om dem när en bilaga ändras.",
    "2": "Inkomstdeklaration 2 är huvudblanketten för aktiebolag och ekonomiska föreningar. "
         "Räkenskapsschemat och skattemässiga justeringar fylls i på blankettens sidor; belopp kan "
         "hämtas från en SIE-fil från redovisningen.",
    "R2": "Räkenskapsschema till inkomstdeklaration 2: balans- och resultaträkning enligt "
          "deklarationens uppställning.",
    "3": "Inkomstdeklaration 3 är huvudblanketten för stiftelser och ideella föreningar.",
    "4": "Inkomstdeklaration 4 är huvudblanketten för handelsbolag.",
    "R4": "Räkenskapsschema till inkomstdeklaration 4.",
    "4C": "Bilaga till inkomstdeklaration 4 med delägarnas andelar.",
    "1MAN": "Manuellt ifylld variant av inkomstdeklaration 1.",
    "BAS": "Basuppgifterna: den skattskyldiges namn, personnummer, adress, hemkommun och församling "
           "med skattesatser, räkenskapsår och val för export via SRU. De fylls i genom dialogrutan "
           "Basuppgifter (Arkiv > Basuppgifter) och skrivs in i blankettens huvuden.",
    "N1": "Bilaga N1 för enskild näringsverksamhet: resultat- och balansräkning, skattemässiga "
          "justeringar och underlag för egenavgifter. Belopp kan hämtas från en SIE-fil.",
    "N2": "Bilaga N2 för delägare i handelsbolag.",
    "N3A": "Bilaga N3A för delägare i fåmansföretag och fåmanshandelsbolag.",
    "N3B": "Bilaga N3B för delägare i fåmanshandelsbolag.",
    "N4": "Bilaga N4 för ersättningsfonder.",
    "N6": "Bilaga N6 för räntefördelning och expansionsmedel.",
    "N7": "Bilaga N7 för periodiseringsfonder.",
    "K4": "Bilaga K4 för försäljning av värdepapper: aktier, fonder, obligationer och andra "
          "tillgångar. Försäljningarna fylls i rad för rad i tabellen; programmet summerar vinster och "
          "förluster och för resultatet till inkomstdeklarationen.",
    "K4A": "Bilaga K4A för försäljning av marknadsnoterade aktier och fonder. Tabellen summeras och "
           "resultatet förs till inkomstdeklarationen.",
    "K5": "Bilaga K5 för försäljning av privatbostadsfastighet.",
    "K6": "Bilaga K6 för försäljning av bostadsrätt.",
    "K10": "Bilaga K10 för kvalificerade andelar i fåmansföretag: gränsbelopp, utdelning och kapitalvinst.",
    "K12": "Bilaga K12 för kvalificerade andelar i fåmanshandelsbolag.",
    "T1": "Bilaga T1 för inkomst av tjänst där egenavgifter ska betalas. Summan förs till "
          "inkomstdeklaration 1.",
    "T2": "Bilaga T2 för tjänsteinkomster från utlandet. Summan förs till inkomstdeklaration 1.",
    "KL": "Bilaga KL för kontrolluppgifter: varje kontrolluppgift fylls i på en egen bilaga och "
          "beloppen förs till inkomstdeklaration 1.",
    "FR": "Blankett FR för fastighetsskatt och förmögenhet i fastigheter.",
    "SB1": "Bilaga SB1 för avskrivningar och balansposter enligt bokslutet.",
    "SB2": "Bilaga SB2, fortsättning på SB1.",
    "SB": "Skatteberäkningen för det aktuella året. Sidan räknas om vid varje ändring i "
          "deklarationen: kommunal och statlig inkomstskatt, avgifter, skattereduktioner och "
          "förmögenhetsskatt. Knapparna öppnar specifikationerna (till exempel inkomstuppgifter, "
          "egenavgifter och preliminär skatt).",
    "SBNY": "Skatteberäkningen för nästa år, med samma uppställning som för det aktuella året men med "
            "nästa års regler och skattesatser.",
    "SBD": "Dataformulär för skatteberäkningen, aktuellt år: de värden som specifikationerna i "
           "skatteberäkningens dialogrutor sparar.",
    "SBNYD": "Dataformulär för skatteberäkningen, nästa år.",
    "INFO": "Deklarationskontrollen: de anmärkningar som kontrollen av deklarationen gav. En anmärkning "
            "kan leda till den blankett och det fält den gäller.",
    "DEKCHECK": "Sammanställning av deklarationskontrollen.",
    "ACK": "Ackumulerad inkomst, aktuellt år: beräkningen av skatten när inkomst som tjänats in under "
           "flera år tas upp samma år.",
    "ACKNY": "Ackumulerad inkomst, nästa år.",
    "KUND": "Kundrapport över skatteberäkningen, aktuellt år.",
    "KOMPLETT": "Fullständig rapport över skatteberäkningen, aktuellt år.",
    "KUNDNY": "Kundrapport över skatteberäkningen, nästa år.",
    "KOMPLETTNY": "Fullständig rapport över skatteberäkningen, nästa år.",
    "CHKSIE": "Kontrollogg från den senaste importen av en SIE-fil: vilka konton som fördes till "
              "vilka fält och vad som inte kunde föras över.",
    "CHKSRU": "Kontrollogg från den senaste importen av SRU-filer.",
    "SBCU": "Skatteberäkningens underlag för personen, aktuellt år.",
    "SBNE": "Skatteberäkningens underlag för personen, nästa år.",
    "BSCU": "Skatteberäkningens underlag för aktiebolag, aktuellt år.",
    "BSNE": "Skatteberäkningens underlag för aktiebolag, nästa år.",
    "SSCU": "Skatteberäkningens underlag för stiftelser, aktuellt år.",
    "SSNE": "Skatteberäkningens underlag för stiftelser, nästa år.",
    "BS": "Skatteberäkning för aktiebolag, aktuellt år.",
    "BSNY": "Skatteberäkning för aktiebolag, nästa år.",
    "SS": "Skatteberäkning för stiftelser, aktuellt år.",
    "SSNY": "Skatteberäkning för stiftelser, nästa år.",
    "SHCU": "Skatteberäkning för handelsbolag, aktuellt år.",
    "SHNE": "Skatteberäkning för handelsbolag, nästa år.",
    "IMPORT": "Transaktioner som importerats från en depåfil.",
    "ETRADE": "Importerade transaktioner som ännu inte förts till någon blankett.",
    "EGEN": "En egen bilaga: fri text som skrivs ut med deklarationen.",
    "EGEN2": "En egen bilaga: fri text som skrivs ut med deklarationen.",
    "FAM": "Familjebilaga för det aktuella året: familjens sammansättning, begränsningsregeln, "
           "fastighetsskatt och förmögenhetsskatt.",
    "FAMNY": "Familjebilaga för nästa år.",
}

# The dialogs and windows that open a topic of their own: title and text.
DIALOG_TOPICS = {
    585: ("Sjöinkomstavdrag", "Dialogrutan för sjöinkomstavdrag i skatteberäkningen. Antalet dagar "
          "med sjöinkomst och fartområdet fylls i; programmet räknar ut avdraget och för det till "
          "skatteberäkningen."),
    1006: ("Mappinställningar", "Här anges i vilka mappar programmet sparar och söker deklarationer, "
           "SIE-filer, SRU-filer och säkerhetskopior. Ändringarna gäller när du klickar OK."),
    1015: ("Blanketthanteraren", "Blanketthanteraren visar deklarationens blanketter som ett träd. Här "
           "kan du skapa, flytta, koppla, döpa om och ta bort blankettexemplar, markera dem för "
           "utskrift och som klara, och se deklarationskontrollens anmärkningar. Dra en blankett till "
           "papperskorgen för att ta bort den, eller till skrivaren för att skriva ut den."),
    1016: ("Import från redovisning (SIE)", "Dialogrutan listar SIE-filerna i SIE-mappen. Välj den fil "
           "vars belopp ska föras in i deklarationen; med Sök hittar du en fil efter företagsnamn eller "
           "organisationsnummer, och företagsuppgifterna visar vad filen innehåller."),
    1022: ("Basuppgifter", "Basuppgifterna gäller hela deklarationen: namn, personnummer eller "
           "organisationsnummer, adress, hemkommun och församling, räkenskapsår och om deklarationen "
           "ska lämnas via SRU. Kommunen väljs ur kommunalskattetabellen, som ger kommunalskatt, "
           "kyrkoavgift och begravningsavgift; egna skattesatser kan anges. Uppgifterna skrivs in i "
           "huvudet på varje blankett och sparas i klientregistret."),
    1029: ("Klienthanteraren", "Klienthanteraren listar sparade deklarationer, säkerhetskopior, SRU- "
           "och SIE-filer. Härifrån öppnar du en deklaration, importerar en blankett från en annan "
           "deklaration eller går till en vald blankett."),
    1044: ("Utskriftsmeny", "Välj vad som ska skrivas ut: hela deklarationen, markerade blanketter, "
           "aktuell blankett eller skatteberäkningen, och på vilken skrivare. Knapparna öppnar "
           "skrivarinställningarna och marginalerna."),
    1046: ("Programmets fönster", "Fönstret hör till programmet men har ingen egen hjälpsida. Se "
           "innehållet för en översikt över blanketter och dialogrutor."),
    1047: ("Marginalinställningar", "Här justeras utskriftens marginaler i millimeter för vanligt papper "
           "och förtryckta blanketter, för udda och jämna sidor. Värdena sparas i programmets "
           "inställningar."),
    1048: ("Inställningar för skatteberäkningen", "Här väljs hur skatteberäkningen visas och räknas, "
           "till exempel om nästa års beräkning ska göras och vilka värden som förs över."),
    1049: ("Inställningar", "Programmets inställningar i flikar: mappar, filnamn, utskrift, "
           "säkerhetskopiering och val för hur blanketterna visas och fylls i."),
    1050: ("Filnamnsinställningar", "Här väljs hur namnet på en ny deklarationsfil bildas, till exempel "
           "av personnummer, namn eller ett eget format, med året och filändelsen .dk7."),
    1051: ("Sök i listan", "Skriv det du söker och välj i vilken kolumn; programmet markerar första "
           "raden som passar. Sök nästa fortsätter därifrån."),
    1053: ("Klientlistor", "Listorna i klienthanteraren kan sorteras efter kolumn, sökas och skrivas "
           "ut. Markera en rad och välj vad som ska göras med den."),
    1054: ("Skrivarinställningar", "Välj skrivare, pappersformat, orientering, fack och dubbelsidig "
           "utskrift."),
    1057: ("Inkomstuppgifter", "Specifikation av inkomsterna i skatteberäkningen. Värdena hämtas från "
           "deklarationens blanketter och kan ändras här för beräkningen."),
    1058: ("Egenavgifter och särskild löneskatt", "Underlaget för egenavgifter och särskild löneskatt "
           "och de nedsättningar som gäller. Programmet räknar fram avgifterna ur underlaget."),
    1059: ("Fastighetsskatt", "Fastigheternas taxeringsvärden och andelar; programmet räknar fram "
           "fastighetsskatten för skatteberäkningen."),
    1060: ("Förmögenhet", "Tillgångar och skulder som ingår i förmögenhetsskatten; programmet räknar "
           "fram den skattepliktiga förmögenheten och skatten."),
    1061: ("Fyllnadsinbetalning", "Belopp som betalats in i efterhand före förfallodagen; de räknas "
           "av från den skatt som ska betalas."),
    1062: ("Ackumulerad inkomst", "Inkomst som tjänats in under flera år och tas upp samma år. "
           "Programmet räknar skatten med fördelning på åren."),
    1063: ("Begränsningsregeln", "Underlaget för begränsningsregeln vid fastighetsskatt och "
           "förmögenhetsskatt; programmet visar om och hur mycket skatten sätts ned."),
    1064: ("Mervärdesskatt", "Uppgifter om mervärdesskatt som ingår i skatteberäkningen."),
    1065: ("Preliminär skatt", "Debiterad och avdragen preliminär skatt. Fälten för skatteavdrag finns "
           "på blanketterna och hämtas därifrån vid automatisk överföring; F-skatten fylls i på "
           "näringsblanketterna."),
    1066: ("Skattereduktion", "Skattereduktionerna i skatteberäkningen; programmet räknar fram dem ur "
           "deklarationens uppgifter."),
    1067: ("Kommunalskatter och inkomstdetaljer", "Kommunalskatt, kyrkoavgift och begravningsavgift "
           "och detaljer om inkomsterna som skatteberäkningen använder."),
    1070: ("Aktiekurser", "Tabellen över deklarationskurser för aktier och obligationer. Skriv början "
           "på ett namn för att hoppa dit; knappen Utskrift skriver ut tabellen."),
    1071: ("Bilförmånsvärden", "Tabellen över bilförmånsvärden för taxeringsåret. Sök på märke och "
           "modell; ett valt värde kan föras till blanketten."),
    1072: ("Kommunalskatter", "Tabellen över kommunalskatter per kommun och församling för "
           "taxeringsåret. Ett val härifrån fyller i kommun, församling och skattesatser i "
           "basuppgifterna."),
    1100: ("Uppgiftslämnare för SRU", "Uppgifter om den som lämnar SRU-filerna: namn, adress, "
           "organisationsnummer och kontaktperson. De skrivs in i INFO.SRU."),
    1101: ("Export SRU", "Listan över deklarationer som är klara för export via SRU. Markera "
           "deklarationerna och välj att skapa filerna på diskett eller i en mapp."),
    2000: ("Avkastningsskatt", "Underlaget för avkastningsskatt i skatteberäkningen."),
    2001: ("Expansionsmedel", "Expansionsmedel och expansionsfondsskatt i skatteberäkningen."),
    2003: ("Avgifter", "Allmän pensionsavgift och andra avgifter i skatteberäkningen; programmet "
           "räknar fram dem ur inkomsterna."),
    2004: ("Avräkning utländsk skatt", "Utländsk skatt som ska räknas av från den svenska skatten."),
    2005: ("Skatteberäkning för aktiebolag", "Specifikationen till aktiebolagets skatteberäkning."),
    2006: ("Skatteberäkning för stiftelser", "Specifikationen till stiftelsens skatteberäkning."),
    2020: ("Ränta på kapitalunderlag", "Räntefördelningen i skatteberäkningen: kapitalunderlaget och "
           "den ränta som förs till inkomst av kapital."),
    2100: ("Aktuella värden", "De belopp skatteberäkningen använder just nu, samlade på ett ställe."),
    2101: ("Avgiftssatser", "Procentsatserna för egenavgifterna. Återställ värden ger programmets "
           "satser för året."),
    2200: ("Skatteberäkningens detaljer", "Detaljer i skatteberäkningen som inte har en egen "
           "dialogruta."),
    2300: ("Kapitalspecifikation", "Specifikation av inkomst av kapital i skatteberäkningen: "
           "ränteinkomster, utdelningar, kapitalvinster, ränteutgifter och förluster."),
    2400: ("Dämpningsregeln", "Underlaget för dämpning av fastighetsskatten: särskild taxering och "
           "lantbruksenhet."),
    2500: ("Företagsguiden, steg 1", "Guiden för en ny deklaration för ett företag. Välj företagsform."),
    2501: ("Företagsguiden, steg 2", "Ange räkenskapsår och om belopp ska hämtas från redovisningen."),
    2502: ("Företagsguiden, steg 3", "Välj vilka blanketter och bilagor deklarationen ska ha."),
    2509: ("Blankettguiden, steg 1", "Guiden för en ny inkomstdeklaration 1. Den frågar om inkomster "
           "och avdrag och skapar de blanketter och bilagor som svaren kräver."),
    2510: ("Blankettguiden, tjänst", "Frågor om inkomst av tjänst: lön, pension, resor och andra "
           "avdrag."),
    2511: ("Blankettguiden, kapital", "Frågor om ränteinkomster, utdelningar och försäljningar av "
           "värdepapper."),
    2512: ("Blankettguiden, näringsverksamhet", "Frågor om enskild näringsverksamhet och delägarskap "
           "i handelsbolag."),
    2513: ("Blankettguiden, fastigheter", "Frågor om fastigheter, bostadsrätter och försäljningar av "
           "bostäder."),
    2514: ("Blankettguiden, fåmansföretag", "Frågor om andelar i fåmansföretag."),
    2515: ("Blankettguiden, övrigt", "Övriga frågor innan blanketterna skapas."),
    4000: ("Marginaler och utskrift", "Allmänt om hur marginalerna påverkar utskriften av "
           "blanketterna."),
}


def read(path):
    with open(os.path.join(ROOT, path), encoding="utf-8") as f:
        return f.read()


def page_ids():
    """(page id, subject) of every row of the wings' tables, then of every page source not in them
    (data forms and logs that a form window can show)."""
    out = []
    for path, subject in WINGS:
        for m in re.finditer(r"\{(\d{6}),\s*\"", read(path)):
            out.append((int(m.group(1)), subject))
    known = {pid for pid, _ in out}
    forms = os.path.join(ROOT, "data", "forms")
    for d in sorted(os.listdir(forms)):
        for f in sorted(os.listdir(os.path.join(forms, d))):
            if f.endswith(".page") and f[:-5].isdigit() and int(f[:-5]) not in known:
                pid = int(f[:-5])
                form_no = pid // 1000
                subject = "kontroll" if form_no in (790, 800) else "skatt" if 900 <= form_no < 1000 else "ovriga"
                out.append((pid, subject))
    return out


def form_codes():
    return {int(n): c for n, c in re.findall(r"\{(\d+), \"([^\"]+)\"\}", read("forms/model/FormCodes.cpp"))}


def catalogue_titles():
    text = read("forms/model/Catalogue.cpp")
    block = text[text.index("kTitles[]"):]
    block = block[:block.index("};")]
    return {int(n): t for n, t in re.findall(r"\{(\d+), \"([^\"]+)\"\}", block)}


def menu_titles():
    """Form number -> the text of its main-menu item."""
    items = {}
    for m in re.finditer(r"ITEM (\d+) \"([^\"]+)\"", read("resources/frame/menu_689.vrc")):
        items[int(m.group(1))] = m.group(2).split("\\t")[0].replace("&", "")
    text = read("forms/model/Catalogue.cpp")
    block = text[text.index("kMenuForms[]"):]
    block = block[:block.index("};")]
    out = {}
    for cmd, form in re.findall(r"\{(\d+), (\d+), \d+, \d+\}", block):
        if int(cmd) in items and int(form) not in out:
            out[int(form)] = items[int(cmd)]
    return out


def page_sources(form_no):
    """Page id -> source lines of the form's page sources (includes inlined)."""
    forms = os.path.join(ROOT, "data", "forms")
    out = {}
    for d in sorted(os.listdir(forms)):
        if not d.startswith(str(form_no) + "-"):
            continue
        for f in sorted(os.listdir(os.path.join(forms, d))):
            if f.endswith(".page"):
                lines = []
                for line in read(os.path.join("data", "forms", d, f)).splitlines():
                    m = re.match(r"\s*include \"([^\"]+)\"", line)
                    if m:
                        lines += read(os.path.join("data", "forms", "include", m.group(1))).splitlines()
                    else:
                        lines.append(line)
                out[int(f[:-5])] = lines
    return out


FIELD = re.compile(r"\s*(row|cell|field|button|link)\s+([\d,]+)\s+(?:\w+\s+)?\"([^\"]*)\"(.*)$")


def describe_page(lines):
    """Sections of a page: [(section title, [(label, help, locked, kind)])]."""
    sections = [("", [])]
    for line in lines:
        if line.lstrip().startswith("#"):
            continue
        m = re.match(r"\s*section \"([^\"]*)\"", line)
        if m:
            sections.append((m.group(1), []))
            continue
        m = FIELD.match(line)
        if not m:
            continue
        kind, _, label, rest = m.groups()
        if " hidden" in rest or not label.strip():
            continue
        h = re.search(r"\?\s*\"([^\"]*)\"", rest)
        sections[-1][1].append((label, h.group(1) if h else "", " locked" in rest, kind))
    return [s for s in sections if s[1]]


def esc(t):
    return html.escape(t, quote=True)


def page_html(title, body):
    return ("<!DOCTYPE html>\n<html lang=\"sv\">\n<head>\n<meta charset=\"utf-8\">\n"
            f"<title>{esc(title)}</title>\n</head>\n<body>\n{body}</body>\n</html>\n")


COMMON = (
    "<h2>Så arbetar programmet med blanketten</h2>\n<ul>\n"
    "<li>Belopp du skriver in sparas när du lämnar fältet; programmet räknar då om de fält som "
    "beror på det och skatten i statusraden.</li>\n"
    "<li>Fält som programmet fyller i själv är låsta. Ett beräknat värde skrivs bara där du inte "
    "har angett ett eget.</li>\n"
    "<li>Namn och person- eller organisationsnummer i blankettens huvud hämtas från "
    "basuppgifterna.</li>\n"
    "<li>Deklarationskontrollen (Blanketthanteraren) visar anmärkningar om blanketten.</li>\n"
    "<li>Högerklicka på sidan för att skriva ut blanketten eller gå till en kopplad blankett.</li>\n"
    "</ul>\n")


def form_page(form_no, code, title, subject, ids):
    body = f"<h1>{esc(title)}</h1>\n"
    body += f"<p>{esc(FORM_TEXTS.get(code, SUBJECTS[subject][1]))}</p>\n"
    body += f"<p>Blankettkod: {esc(code)}. Blankettnummer: {form_no}. Område: {esc(SUBJECTS[subject][0])}.</p>\n"
    sources = page_sources(form_no)
    computed = []
    for n, pid in enumerate(sorted(ids), 1):
        body += f"<h2 id=\"sida{pid}\">Sida {n}</h2>\n"
        lines = sources.get(pid)
        if not lines:
            body += "<p>Sidan fylls i på skärmen som den tryckta blanketten.</p>\n"
            continue
        for section, fields in describe_page(lines):
            if section:
                body += f"<h3>{esc(section)}</h3>\n"
            body += "<ul>\n"
            for label, hint, locked, kind in fields:
                if kind == "button":
                    text = f"Knappen <b>{esc(label)}</b>"
                elif kind == "link":
                    text = f"Länken <b>{esc(label)}</b>"
                else:
                    text = esc(label)
                if hint:
                    text += " – " + esc(hint)
                if locked and kind not in ("button", "link"):
                    text += " <i>(fylls i av programmet)</i>"
                    if hint:
                        computed.append((label, hint))
                body += f"<li>{text}</li>\n"
            body += "</ul>\n"
    if computed:
        body += "<h2>Vad programmet räknar ut och hämtar</h2>\n<ul>\n"
        for label, hint in computed:
            body += f"<li><b>{esc(label)}</b>: {esc(hint)}</li>\n"
        body += "</ul>\n"
    body += COMMON
    body += "<p><a href=\"index.html\">Till innehållet</a></p>\n"
    return page_html(title, body)


def dialog_page(topic, title, text):
    body = f"<h1>{esc(title)}</h1>\n<p>{esc(text)}</p>\n"
    body += ("<p>OK sparar det du har ändrat och stänger dialogrutan; Avbryt stänger den utan att "
             "något ändras.</p>\n")
    body += "<p><a href=\"index.html\">Till innehållet</a></p>\n"
    return page_html(title, body)


# Titles where the menu's or the catalogue's text does not name the form itself.
TITLES = {
    "BAS": "BAS – Basuppgifter",
    "1MAN": "1MAN – Inkomstdeklaration 1, manuellt ifylld",
    "SAMINK1": "SAMINK1 – Sammanställning inkomstdeklaration 1",
    "SAMINK2": "SAMINK2 – Sammanställning inkomstdeklaration 2",
    "SAMINK3": "SAMINK3 – Sammanställning inkomstdeklaration 3",
    "SAMINK4": "SAMINK4 – Sammanställning inkomstdeklaration 4",
    "INFO": "INFO – Deklarationskontroll",
    "DEKCHECK": "DEKCHECK – Deklarationskontroll, sammanställning",
    "CHKSIE": "CHKSIE – Kontrollogg för SIE-import",
    "CHKSRU": "CHKSRU – Kontrollogg för SRU-import",
    "SBD": "SBD – Skatteberäkningens data, aktuellt år",
    "SBNYD": "SBNYD – Skatteberäkningens data, nästa år",
    "ACK": "ACK – Ackumulerad inkomst, aktuellt år",
    "ACKNY": "ACKNY – Ackumulerad inkomst, nästa år",
    "KUND": "KUND – Kundrapport, aktuellt år",
    "KUNDNY": "KUNDNY – Kundrapport, nästa år",
    "KOMPLETT": "KOMPLETT – Fullständig skatteberäkning, aktuellt år",
    "KOMPLETTNY": "KOMPLETTNY – Fullständig skatteberäkning, nästa år",
    "ANVANDARINFO": "ANVANDARINFO – Användarinformation",
}


def form_title(form_no, code, menus, titles):
    if code in TITLES:
        return TITLES[code]
    if form_no in menus and form_no != 294:
        t = menus[form_no]
        return t if code in t.split(" ")[0:1] else f"{code} – {t}"
    if form_no in titles:
        return f"{code} – {titles[form_no]}"
    if form_no * 1000 in titles:
        return f"{code} – {titles[form_no * 1000]}"
    for lines in page_sources(form_no).values():
        for line in lines:
            m = re.match(r"\s*(?:data)?page \d+ \"([^\"]+)\"", line)
            if m:
                t = m.group(1)
                return t if t.startswith(code + " ") else f"{code} – {t}"
    return code


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    out = os.path.join(ROOT, "data", "help", "veltoran")
    sel = os.path.join(ROOT, "data", "help", "selvind")
    codes, titles, menus = form_codes(), catalogue_titles(), menu_titles()
    forms = {}
    for pid, subject in page_ids():
        form_no = pid // 1000
        f = forms.setdefault(form_no, {"subject": subject, "ids": []})
        f["ids"].append(pid)
    for name in os.listdir(out) if os.path.isdir(out) else []:
        if name.endswith(".html"):
            os.remove(os.path.join(out, name))
    topics = ["# <hjälpavsnitt> <sida>: sidornas id leder till blankettens sida, dialogrutornas",
              "# avsnitt till sin egen sida; avsnitt 0 är innehållet.", "0 index.html"]
    by_subject = {}
    for form_no in sorted(forms):
        f = forms[form_no]
        code = codes.get(form_no, str(form_no))
        title = form_title(form_no, code, menus, titles)
        name = f"blankett-{form_no}.html"
        write(os.path.join(out, name), form_page(form_no, code, title, f["subject"], f["ids"]))
        # A form's first page opens the page at its top (title and purpose), the others at their place.
        first = min(f["ids"])
        for pid in sorted(set(f["ids"])):
            topics.append(f"{pid} {name}" + ("" if pid == first else f"#sida{pid}"))
        by_subject.setdefault(f["subject"], []).append((title, name, code))
    for topic in sorted(DIALOG_TOPICS):
        title, text = DIALOG_TOPICS[topic]
        name = f"dialog-{topic}.html"
        write(os.path.join(out, name), dialog_page(topic, title, text))
        topics.append(f"{topic} {name}")

    body = ("<h1>Veltoran – hjälp</h1>\n<p>Hjälpen beskriver programmets blanketter och dialogrutor: vad "
            "varje blankett är till för, var värdena kommer ifrån och vad programmet räknar ut och "
            "kontrollerar. Tryck F1 på en blankett för att komma direkt till dess sida, eller välj "
            "Hjälp &gt; Sök för att söka på ett ord.</p>\n")
    for subject, (name, text) in SUBJECTS.items():
        if subject not in by_subject:
            continue
        body += f"<h2>{esc(name)}</h2>\n<p>{esc(text)}</p>\n<ul>\n"
        for title, page, _ in by_subject[subject]:
            body += f"<li><a href=\"{page}\">{esc(title)}</a></li>\n"
        body += "</ul>\n"
    body += "<h2>Dialogrutor och fönster</h2>\n<ul>\n"
    for topic in sorted(DIALOG_TOPICS, key=lambda t: DIALOG_TOPICS[t][0]):
        body += f"<li><a href=\"dialog-{topic}.html\">{esc(DIALOG_TOPICS[topic][0])}</a></li>\n"
    body += "</ul>\n"
    write(os.path.join(out, "index.html"), page_html("Innehåll", body))
    write(os.path.join(out, "topics.txt"), "\n".join(topics) + "\n")

    # The information set: the forms by subject, one page per subject.
    for name in os.listdir(sel) if os.path.isdir(sel) else []:
        if name.endswith(".html"):
            os.remove(os.path.join(sel, name))
    stopics = ["# Informationsbanken: blanketterna efter ämne; avsnitt 0 är innehållet.", "0 index.html"]
    sbody = ("<h1>Informationsbank</h1>\n<p>Skatterelaterad information om deklarationens blanketter, "
             "ordnad efter ämne. Varje ämne listar blanketterna med vad de är till för; blanketterna "
             "öppnas från menyn Blanketter.</p>\n<ul>\n")
    for n, (subject, (name, text)) in enumerate(SUBJECTS.items(), 1):
        if subject not in by_subject:
            continue
        page = f"amne-{subject}.html"
        sbody += f"<li><a href=\"{page}\">{esc(name)}</a> – {esc(text)}</li>\n"
        pbody = f"<h1>{esc(name)}</h1>\n<p>{esc(text)}</p>\n"
        for title, _, code in by_subject[subject]:
            pbody += f"<h2>{esc(title)}</h2>\n<p>{esc(FORM_TEXTS.get(code, text))}</p>\n"
        pbody += "<p><a href=\"index.html\">Till innehållet</a></p>\n"
        write(os.path.join(sel, page), page_html(name, pbody))
        stopics.append(f"{n} {page}")
    sbody += "</ul>\n"
    write(os.path.join(sel, "index.html"), page_html("Informationsbank", sbody))
    write(os.path.join(sel, "topics.txt"), "\n".join(stopics) + "\n")
    print(f"{len(forms)} form pages, {len(DIALOG_TOPICS)} dialog pages, {len(topics) - 3} topics")
    return 0


if __name__ == "__main__":
    sys.exit(main())
