#!/usr/bin/env python3
"""Differential test of mkdist check against the real installer.

Each case is a sound distribution with one or two author mistakes, and
what its author meant: the files, where they go, the links. It is checked
by mkdist, then installed by Install.exe under Wine with the defaults (the
proposed folder kept, OK to every box) and, when it carries its removal,
removed by the command the installation registered. The installation went
wrong when, against what the author meant, a box other than the closing one
showed, the closing text said it failed, a file or link was lost or made
otherwise, something was written outside the destination, the Start-menu
folder and the Windows directory, or the removal left something. mkdist
must give an error exactly then, and state the dialog's size.

Run by run.sh, which sets up Wine. Prints one line per case and the counts;
exits 1 on any disagreement.
"""
import argparse
import codecs
import os
import shutil
import subprocess
import sys

BUILD = os.environ['MORVANE_BUILD']
PREFIX = os.environ['WINEPREFIX']
DRIVE_C = os.path.join(PREFIX, 'drive_c')
WORK_WIN = 'C:\\fid'
WORK = os.path.join(DRIVE_C, 'fid')
# Install.exe, Purgel.exe and mkdist: the build's, or those of another
# build to compare with.
BIN = os.environ.get('FIDELITY_BIN') or BUILD
ROBOT = os.path.join(BUILD, 'robot.exe')
LINKINFO = os.path.join(BUILD, 'linkinfo.exe')
# The product's registry entries, from scripts/regkeys.sh (run.sh).
APP_PATHS = os.environ['APP_PATHS']
UNINSTALL = os.environ['UNINSTALL']
# The longest usual folders, which mkdist assumes: set in the prefix by run.sh.
PROGRAMS = os.environ['FIDELITY_PROGRAMS']
WINDIR = 'C:\\windows'
# Files of the Windows directory kept aside and put back after each run.
KEPT = ['win.ini', 'system.ini']
# The uninstaller of earlier runs, kept aside for the whole run: each
# distribution brings its own, or has none.
UNINSTALLER = os.path.join(DRIVE_C, 'windows', 'PURGEL.EXE')


def unix(win):
    """The prefix's Unix path of a C: path, letter case resolved as Windows does."""
    parts = [p for p in win[2:].replace('/', '\\').split('\\') if p not in ('', '.')]
    path = DRIVE_C
    for part in parts:
        if part == '..':
            path = os.path.dirname(path) if path != DRIVE_C else path
            continue
        exact = os.path.join(path, part)
        if not os.path.exists(exact) and os.path.isdir(path):
            for name in os.listdir(path):
                if name.lower() == part.lower():
                    exact = os.path.join(path, name)
                    break
        path = exact
    return path


def norm(win):
    """A Windows path as Windows resolves it, for comparison."""
    out = []
    for part in win.replace('/', '\\').split('\\'):
        if part in ('', '.'):
            continue
        if part == '..':
            if len(out) > 1:
                out.pop()
            continue
        out.append(part)
    return '\\'.join(out).upper()


# ---------------------------------------------------------------- the cases

class File:
    """One [Fichiers] line: value, the file on the medium, where it is meant to go."""
    def __init__(self, desc, value, size=300, disk='auto', want='auto', raw=None):
        self.desc, self.value, self.size, self.raw = desc, value, size, raw
        text = value if value is not None else raw
        windows = text.startswith('%')
        rel = text[1:] if windows else text
        parts = [x for x in rel.replace('/', '\\').split('\\') if x not in ('', '.')]
        self.disk = '/'.join(parts) if disk == 'auto' else disk
        if want == 'auto':
            want = ('win' if windows else 'dest', rel)
        self.want = want

    def line(self):
        return self.raw if self.raw is not None else '%s=%s' % (self.desc, self.value)


class Link:
    """One [Groupe] line and the link its author meant."""
    def __init__(self, name, value, raw=None, want='auto'):
        self.name, self.value, self.raw = name, value, raw
        if want == 'auto':
            fields = (value[2:] if value.startswith('%\\') else value).split(',')
            fields += [''] * (4 - len(fields))
            icon = fields[2]
            if icon.startswith('%'):
                icon = icon[1:]
            want = {'name': name if name.upper().endswith('.LNK') else name + '.lnk',
                    'target': fields[0], 'desc': fields[1],
                    'icon': icon, 'index': fields[3] or '0'}
        self.want = want

    def line(self):
        return self.raw if self.raw is not None else '%s=%s' % (self.name, self.value)


class Dist:
    def __init__(self):
        self.install = [('Application', 'Morvane'), ('Titre', 'Installation de Morvane'),
                        ('Répertoire', 'C:\\MORVANE'), ('Groupe', 'MORVANE.GRP')]
        self.files = [File('Lisez-moi', 'LISEZMOI.TXT'), File('Guide', 'AIDE\\GUIDE.TXT', 5000),
                      File('Programme', 'MORVANE.EXE', 20000)]
        self.removal = True
        self.links = [Link('Lisez-moi.lnk', '%\\LISEZMOI.TXT,Lisez-moi de Morvane,%\\LISEZMOI.TXT,0'),
                      Link('Guide.lnk', '%\\AIDE\\GUIDE.TXT,Guide de Morvane,,0')]
        self.group = True
        self.before = []           # lines before [Install]
        self.after = []            # lines after the last section
        self.eol = '\r\n'
        self.post = None           # bytes -> bytes, on the whole script
        self.purgel_list = None    # PURGEL.LST lines when not the [Fichiers] copy
        self.group_first = False   # [Groupe] before [Fichiers]
        self.more_links = []       # links meant by lines outside [Groupe]

    def set(self, **values):
        for name, value in values.items():
            setattr(self, name, value)

    def key(self, index, name, value):
        self.install[index] = (name, value)

    def file(self, index, f):
        """Replaces the file line at index, or adds one with None."""
        if index is None:
            self.files.append(f)
        else:
            self.files[index] = f

    def link(self, index, l):
        if index is None:
            self.links.append(l)
        else:
            self.links[index] = l

    def file_lines(self):
        lines = [f.line() for f in self.files]
        if self.removal:
            lines += ['Désinstallation=%PURGEL.EXE', 'Liste=PURGEL.LST']
        return lines

    def script(self):
        lines = list(self.before) + ['[Install]']
        lines += ['%s=%s' % kv for kv in self.install]
        group = ['[Groupe]'] + [l.line() for l in self.links] if self.group else []
        files = ['[Fichiers]'] + self.file_lines()
        lines += group + files if self.group_first else files + group
        lines += self.after
        data = ''.join(l + self.eol for l in lines).encode('cp1252', 'latin1')
        return self.post(data) if self.post else data

    def application(self):
        """The Application as the installer reads it, from the script's bytes."""
        for line in self.script().split(b'\n'):
            if line.startswith(b'Application='):
                return line[12:].rstrip(b'\r').decode('cp1252', 'latin1')[:127]
        return ''


def latin1(error):
    """The bytes that code page 1252 leaves undefined, kept as they are."""
    part = error.object[error.start:error.end]
    if isinstance(error, UnicodeDecodeError):
        return part.decode('latin-1'), error.end
    return part.encode('latin-1'), error.end


codecs.register_error('latin1', latin1)


def utf8(text):
    """A change of the script that writes text in UTF-8."""
    return lambda b: b.replace(text.encode('cp1252'), text.encode('utf-8'))


def contents(path, size):
    seed = path.encode('utf-8')
    block = (seed + b'\r\n' + bytes(range(32, 127))) * (size // 100 + 1)
    return block[:size]


def cases():
    """(name, in the make check sample, Dist): one or two author mistakes each."""
    S = True
    L = '%\\LISEZMOI.TXT'
    table = [
        # Sound distributions, and mistakes that change nothing that matters.
        ('sound', S, lambda d: None),
        ('lf-line-ends', 0, lambda d: d.set(eol='\n')),
        ('no-group', 0, lambda d: d.set(group=False)),
        ('no-removal', 0, lambda d: d.set(removal=False)),
        ('bom-before-comment', S, lambda d: d.set(before=['; Morvane'],
                                                  post=lambda b: b'\xef\xbb\xbf' + b)),
        ('utf8-in-comment', 0, lambda d: d.set(before=['; Données'], post=utf8('; Données'))),
        ('undefined-bytes-in-texts', S, lambda d: (
            d.key(1, 'Titre', 'Installation de Morvane \x81\x8d'),
            d.file(0, File('Lisez-moi \x8f\x90\x9d', 'LISEZMOI.TXT')))),
        ('nul-after-last-line', 0, lambda d: d.set(post=lambda b: b + b'\x00')),
        ('nul-then-comment', 0, lambda d: d.set(post=lambda b: b + b'\x00; fin\r\n')),
        ('ctrl-z-after-last-line', S, lambda d: d.set(post=lambda b: b + b'\x1a')),
        ('ctrl-z-after-files', 0, lambda d: d.set(group=False, post=lambda b: b + b'\x1a')),
        ('case-differs', S, lambda d: d.file(1, File('Guide', 'aide\\guide.txt', 5000,
                                                     disk='AIDE/GUIDE.TXT'))),
        ('percent-backslash', S, lambda d: d.file(None, File('Bibliothèque', '%\\MORVFID.DLL',
                                                             disk='MORVFID.DLL'))),
        ('percent-file', 0, lambda d: d.file(None, File('Bibliothèque', '%MORVFID.DLL'))),
        ('percent-system-folder', 0, lambda d: d.file(None, File(
            'Pilote', '%SYSTEM\\MORVFID.DRV', disk='SYSTEM/MORVFID.DRV'))),
        ('percent-system-slash', 0, lambda d: d.file(None, File(
            'Pilote', '%SYSTEM/MORVFID.DRV', disk='SYSTEM/MORVFID.DRV'))),
        ('long-title', S, lambda d: d.key(1, 'Titre', 'Installation de Morvane ' + 'x' * 130)),
        ('title-utf8', 0, lambda d: (d.key(1, 'Titre', 'Installation évoluée'),
                                     d.set(post=utf8('évoluée')))),
        ('no-title', 0, lambda d: d.install.pop(1)),
        ('key-by-prefix', 0, lambda d: d.key(1, 'TitreX', 'Installation')),
        ('unknown-key', 0, lambda d: d.install.append(('Couleur', 'bleu'))),
        ('key-twice', 0, lambda d: d.install.append(('Titre', 'Autre titre'))),
        ('group-key-comma', 0, lambda d: d.key(3, 'Groupe', 'MORV,ANE.GRP')),
        ('second-install-section', 0, lambda d: d.set(after=['[Install]', 'Couleur=bleu'])),
        ('dot-part', 0, lambda d: d.file(1, File('Guide', 'AIDE\\.\\GUIDE.TXT', 5000))),
        ('double-backslash', 0, lambda d: d.file(1, File('Guide', 'AIDE\\\\GUIDE.TXT', 5000))),
        ('leading-backslash-no-removal', S, lambda d: (
            d.set(removal=False), d.file(0, File('Lisez-moi', '\\LISEZMOI.TXT')))),
        ('blanks-around-equals', 0, lambda d: d.file(0, File(
            None, None, raw='Lisez-moi \t= \tLISEZMOI.TXT', want=('dest', 'LISEZMOI.TXT'),
            disk='LISEZMOI.TXT'))),
        ('blank-and-comment-in-files', 0, lambda d: (
            d.files.insert(1, File(None, None, raw='', want=None)),
            d.files.insert(2, File(None, None, raw='; guide', want=None)))),
        ('lone-equals-in-files', 0, lambda d: d.file(None, File(None, None, raw='=', want=None))),
        ('comma-in-file-description', 0, lambda d: d.file(0, File('Lisez-moi, vite',
                                                                  'LISEZMOI.TXT'))),
        ('deep-folders', 0, lambda d: d.file(None, File('Note', 'A\\B\\C\\NOTE.TXT'))),
        ('large-file', S, lambda d: d.file(None, File('Données', 'DONNEES.DAT', 3_000_000))),
        ('empty-file', 0, lambda d: d.file(None, File('Vide', 'VIDE.TXT', 0))),
        ('blanks-in-names', 0, lambda d: (
            d.file(None, File('Mon fichier', 'MON DOSSIER\\MON FICHIER.TXT')),
            d.link(None, Link('Mon fichier.lnk', '%\\MON DOSSIER\\MON FICHIER.TXT,Mon fichier,,0')))),
        ('file-twice', 0, lambda d: d.file(None, File('Encore', 'LISEZMOI.TXT'))),
        ('long-file-description', 0, lambda d: d.file(0, File('D' * 130, 'LISEZMOI.TXT'))),
        ('long-file-value', 0, lambda d: d.file(None, File('Long', 'L' * 60 + '\\' + 'M' * 66 + '.TXT'))),
        ('cr-without-lf-in-comment', 0, lambda d: d.set(before=['; a\rb'])),
        ('trailing-dot-no-removal', 0, lambda d: (d.set(removal=False), d.file(None, File(
            'Fin', 'FIN.', disk='FIN', want=('dest', 'FIN'))))),
        ('application-with-blank', 0, lambda d: d.key(0, 'Application', 'Morvane Pro')),
        ('application-43', 0, lambda d: d.key(0, 'Application', 'Morvane ' + 'a' * 35)),
        ('application-110-without-group', 0, lambda d: (
            d.set(group=False), d.key(0, 'Application', 'Morvane ' + 'b' * 102))),
        ('application-utf8', 0, lambda d: (d.key(0, 'Application', 'Démo'),
                                           d.set(post=utf8('Application=Démo')))),
        ('line-before-sections', 0, lambda d: d.set(before=['Morvane'])),
        ('unknown-section-at-end', 0, lambda d: d.set(after=['[Notes]', 'a=b'])),
        ('group-before-files', 0, lambda d: d.set(group_first=True)),
        ('removal-list-lists-more', 0, lambda d: d.set(
            purgel_list=['[Fichiers]'] + d.file_lines() + ['Autre=AUTRE.TXT'])),
        ('link-without-icon', 0, lambda d: d.link(0, Link('Lisez-moi.lnk',
                                                          L + ',Lisez-moi de Morvane,,0'))),
        ('link-icon-index', 0, lambda d: d.link(0, Link('Lisez-moi.lnk',
                                                        '%\\MORVANE.EXE,Morvane,%\\MORVANE.EXE,3'))),
        ('link-absolute-icon', 0, lambda d: d.link(0, Link(
            'Lisez-moi.lnk', L + ',Lisez-moi,C:\\windows\\notepad.exe,0'))),
        ('link-name-upper-lnk', 0, lambda d: d.link(None, Link('NOTES.LNK',
                                                               '%\\MORVANE.EXE,Notes,,0'))),
        ('link-into-subfolder-accents', 0, lambda d: d.link(None, Link(
            'Aperçu.lnk', '%\\AIDE\\GUIDE.TXT,Aperçu du guide,,0'))),
        ('comment-after-last-link', 0, lambda d: d.set(after=['; fin'])),
        ('link-icon-not-installed', 0, lambda d: d.link(0, Link('Lisez-moi.lnk',
                                                                L + ',Lisez-moi,%\\ABSENT.ICO,0'))),
        ('link-target-case-differs', 0, lambda d: d.link(0, Link('Lisez-moi.lnk',
                                                                 '%\\lisezmoi.txt,Lisez-moi,,0'))),
        ('slash-below-made-folder', 0, lambda d: d.file(None, File('Note', 'AIDE/NOTE.TXT'))),
        ('dotdot-back-inside', 0, lambda d: d.file(None, File(
            'Haut', 'AIDE\\..\\HAUT.TXT', disk='HAUT.TXT', want=('dest', 'HAUT.TXT')))),
        ('link-percent-slash', 0, lambda d: d.link(0, Link(
            'Lisez-moi.lnk', '%/LISEZMOI.TXT,Lisez-moi de Morvane,%\\LISEZMOI.TXT,0',
            want={'name': 'Lisez-moi.lnk', 'target': 'LISEZMOI.TXT',
                  'desc': 'Lisez-moi de Morvane', 'icon': '\\LISEZMOI.TXT', 'index': '0'}))),
        ('lone-equals-ends-group', 0, lambda d: d.links.insert(1, Link(None, None, raw='=',
                                                                       want=None))),
        # Mistakes that make a default installation go wrong.
        ('slash-in-value', S, lambda d: d.file(None, File('Notice', 'NOTICE/MANUEL.TXT'))),
        ('trailing-backslash', S, lambda d: d.file(0, File('Lisez-moi', 'LISEZMOI.TXT\\',
                                                           disk='LISEZMOI.TXT'))),
        ('trailing-backslash-dot', 0, lambda d: d.file(1, File(
            'Guide', 'AIDE\\GUIDE.TXT\\.', 5000, disk='AIDE/GUIDE.TXT'))),
        ('application-60', S, lambda d: d.key(0, 'Application', 'Morvane ' + 'a' * 52)),
        ('application-130', 0, lambda d: d.key(0, 'Application', 'Morvane ' + 'a' * 122)),
        ('link-names-differ-in-case', S, lambda d: d.link(None, Link('GUIDE.LNK', L + ',Autre,,0'))),
        ('icon-without-percent', S, lambda d: d.link(0, Link('Lisez-moi.lnk',
                                                             L + ',Lisez-moi,LISEZMOI.TXT,0'))),
        ('destination-over-259', 0, lambda d: d.file(None, File(
            'Long', '\\'.join(['D' * 60] * 3) + '\\' + 'F' * 50 + '.TXT'))),
        ('percent-into-missing-folder', S, lambda d: d.file(None, File(
            'Pilote', '%MORVSUB\\MORVFID.DRV', disk='MORVSUB/MORVFID.DRV'))),
        ('second-files-section', S, lambda d: d.files.insert(1, File(None, None, raw='[Fichiers]',
                                                                     want=None))),
        ('header-inside-files', 0, lambda d: d.files.insert(1, File(None, None, raw='[Notes]',
                                                                    want=None))),
        ('file-line-without-equals', S, lambda d: d.file(0, File(None, None, raw='LISEZMOI.TXT'))),
        ('blank-line-in-group', S, lambda d: d.links.insert(1, Link(None, None, raw='', want=None))),
        ('comment-in-group', 0, lambda d: d.links.insert(1, Link(None, None, raw='; guide',
                                                                 want=None))),
        ('second-group-section', 0, lambda d: (
            d.set(more_links=[Link('Autre.lnk', '%\\MORVANE.EXE,Autre,,0')]),
            d.set(after=['[Groupe]', d.more_links[0].line()]))),
        ('link-without-lnk', S, lambda d: d.link(0, Link('Lisez-moi', L + ',Lisez-moi,,0'))),
        ('link-to-file-not-installed', 0, lambda d: d.link(None, Link('Absent.lnk',
                                                                      '%\\ABSENT.TXT,Absent,,0'))),
        ('link-to-percent-file', 0, lambda d: (
            d.file(None, File('Bibliothèque', '%MORVFID.DLL')),
            d.link(None, Link('Dll.lnk', '%\\MORVFID.DLL,Bibliothèque,,0')))),
        ('link-through-dotdot', 0, lambda d: d.link(None, Link('Haut.lnk',
                                                               '%\\..\\AUTRE.TXT,Haut,,0'))),
        ('comma-in-link-description', S, lambda d: d.link(0, Link(
            'Lisez-moi.lnk', L + ',Lisez-moi, vite,' + L + ',0',
            want={'name': 'Lisez-moi.lnk', 'target': 'LISEZMOI.TXT', 'desc': 'Lisez-moi, vite',
                  'icon': '\\LISEZMOI.TXT', 'index': '0'}))),
        ('replaces-win-ini', S, lambda d: d.file(None, File('Réglages', '%WIN.INI',
                                                            disk='WIN.INI'))),
        ('missing-file', 0, lambda d: setattr(d.files[0], 'disk', None)),
        ('bom-before-install', 0, lambda d: d.set(post=lambda b: b'\xef\xbb\xbf' + b)),
        ('utf8-file-name', 0, lambda d: (
            d.file(None, File('Données', 'Données.txt', disk='Données.txt')),
            d.set(post=utf8('Données.txt')))),
        ('nul-before-group', 0, lambda d: d.set(post=lambda b: b.replace(b'[Groupe]',
                                                                         b'\x00[Groupe]'))),
        ('no-install-section', 0, lambda d: d.set(post=lambda b: b.replace(b'[Install]',
                                                                           b'[Instal]'))),
        ('no-files-section', 0, lambda d: d.set(post=lambda b: b.replace(b'[Fichiers]',
                                                                         b'[Fichier]'))),
        ('trailing-blank-in-value', 0, lambda d: d.file(0, File(
            'Lisez-moi', 'LISEZMOI.TXT ', disk='LISEZMOI.TXT', want=('dest', 'LISEZMOI.TXT')))),
        ('dotdot-in-file', 0, lambda d: d.file(None, File('Haut', '..\\HAUT.TXT', disk=None))),
        ('device-name', 0, lambda d: d.file(None, File('Console', 'AIDE\\CON.TXT', disk=None))),
        ('console-device-name', 0, lambda d: d.file(None, File('Console', 'CONIN$', disk=None))),
        ('blank-ending-folder-part', 0, lambda d: d.file(1, File(
            'Guide', 'AIDE \\GUIDE.TXT', 5000, disk='AIDE/GUIDE.TXT', want=('dest', 'AIDE\\GUIDE.TXT')))),
        ('dotdot-leaves-folder-behind', 0, lambda d: d.file(None, File(
            'Haut', 'AUTRE\\..\\HAUT.TXT', disk='HAUT.TXT', want=('dest', 'HAUT.TXT')))),
        ('bitmap-missing', 0, lambda d: d.install.append(('Bitmap', 'FOND.BMP'))),
        ('application-with-backslash', 0, lambda d: d.key(0, 'Application', 'Morvane\\Pro')),
        ('application-empty', 0, lambda d: d.key(0, 'Application', '')),
        ('removal-list-short', 0, lambda d: d.set(
            purgel_list=['[Fichiers]', 'Lisez-moi=LISEZMOI.TXT', 'Liste=PURGEL.LST'])),
        ('leading-backslash-with-removal', 0, lambda d: d.file(0, File('Lisez-moi',
                                                                       '\\LISEZMOI.TXT'))),
        ('uninstaller-without-list', 0, lambda d: (
            d.set(removal=False),
            d.file(None, File('Désinstallation', '%PURGEL.EXE', disk='PURGEL.EXE')))),
        ('list-without-uninstaller', 0, lambda d: (
            d.set(removal=False), d.file(None, File('Liste', 'PURGEL.LST', disk='PURGEL.LST')))),
        ('group-line-without-equals', 0, lambda d: d.link(None, Link(None, None, raw='Note.lnk', want={
            'name': 'Note.lnk', 'target': 'LISEZMOI.TXT', 'desc': '', 'icon': '', 'index': '0'}))),
        ('link-without-name', 0, lambda d: d.link(None, Link('', L + ',Sans nom,,0', want={
            'name': '.lnk', 'target': 'LISEZMOI.TXT', 'desc': 'Sans nom', 'icon': '',
            'index': '0'}))),
        ('link-value-without-percent', 0, lambda d: d.link(0, Link('Lisez-moi.lnk',
                                                                   'LISEZMOI.TXT,Lisez-moi,,0'))),
        ('source-path-over-259', 0, lambda d: d.file(None, File('Long', '\\'.join(['S' * 80] * 4)))),
        ('long-link-value', 0, lambda d: d.link(None, Link('Long.lnk', L + ',' + 'd' * 130 + ',,0'))),
    ]
    out = []
    for name, sample, change in table:
        d = Dist()
        change(d)
        out.append((name, bool(sample), d))
    return out


# ---------------------------------------------------------------- running

def write_dist(number, dist):
    folder = os.path.join(WORK, '%02d' % number)
    shutil.rmtree(folder, ignore_errors=True)
    os.makedirs(folder)
    shutil.copy(os.path.join(BIN, 'Install.exe'), os.path.join(folder, 'SETUP.EXE'))
    for f in dist.files:
        if f.want and f.disk and f.disk not in ('PURGEL.EXE', 'PURGEL.LST'):
            path = os.path.join(folder, f.disk)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, 'wb') as out:
                out.write(contents(f.disk, f.size))
    if dist.removal or any(f.disk == 'PURGEL.EXE' for f in dist.files):
        shutil.copy(os.path.join(BIN, 'Purgel.exe'), os.path.join(folder, 'PURGEL.EXE'))
    if dist.removal or any(f.disk == 'PURGEL.LST' for f in dist.files):
        lines = dist.purgel_list or (['[Fichiers]'] + dist.file_lines())
        with open(os.path.join(folder, 'PURGEL.LST'), 'wb') as out:
            out.write(''.join(l + '\r\n' for l in lines).encode('cp1252', 'latin1'))
    with open(os.path.join(folder, 'SETUP.INF'), 'wb') as out:
        out.write(dist.script())
    return folder


def wine(*args):
    return subprocess.run(['wine'] + list(args), stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, stdin=subprocess.DEVNULL)


def robot(folder, program, plan, *options):
    with open(os.path.join(folder, 'plan.txt'), 'wb') as out:
        out.write(''.join(l + '\n' for l in plan).encode('cp1252', 'latin1'))
    transcript = os.path.join(folder, 'transcript.txt')
    if os.path.exists(transcript):
        os.remove(transcript)
    win = WORK_WIN + '\\' + os.path.basename(folder)
    wine(ROBOT, '-version', 'nt40', *options, program, win + '\\plan.txt',
         win + '\\transcript.txt')
    if not os.path.exists(transcript):
        return []
    with open(transcript, 'rb') as f:
        return f.read().decode('cp1252', 'latin1').splitlines()


def tree():
    found = set()
    for root, dirs, files in os.walk(DRIVE_C):
        if root == DRIVE_C and 'fid' in dirs:
            dirs.remove('fid')
        for name in dirs + files:
            found.add(os.path.join(root, name))
    return found


def quoted(line, key):
    start = line.find(key + '="')
    if start < 0:
        return None
    start += len(key) + 2
    return line[start:line.find('"', start)]


def registry():
    out = wine(ROBOT, 'reg', APP_PATHS, '@', UNINSTALL, 'DisplayName', UNINSTALL,
               'UninstallString').stdout.decode('cp1252', 'latin1').splitlines()
    values = []
    for line in out:
        parts = line.strip().split(' ', 2)
        if parts[0] == 'REG_SZ' and len(parts) == 3:
            values.append(bytes.fromhex(parts[2]).rstrip(b'\0').decode('cp1252', 'latin1'))
        else:
            values.append(None)
    return values + [None] * (3 - len(values))


def link_info(path):
    out = wine(LINKINFO, path).stdout.decode('cp1252', 'latin1').splitlines()
    info = {}
    for line in out:
        key, _, value = line.strip().partition('=')
        info[key] = value
    return info


def judge_install(dist, lines, before, report):
    """What went wrong against the author's meaning; the dialog's Ko (or None)."""
    ko = dest = None
    boxes = [l for l in lines if l.startswith('box ')]
    for line in lines:
        if line.startswith('dir '):
            dest = quoted(line, 'edit')
            size = quoted(line, 'size') or ''
            ko = int(''.join(c for c in size if c.isdigit()) or -1)
    closing = boxes[-1] if boxes and dest else None
    for box in boxes[:-1] if closing else boxes:
        report.append('box: ' + box.split(': ', 1)[-1])
    if not closing:
        report.append('no closing box')
        return ko, dest
    if 'terminée normalement' not in closing:
        report.append('closing: ' + closing.split(': ', 1)[-1])
    if not any(l.startswith('exit 0') for l in lines):
        report.append('installer: ' + (lines[-1] if lines else 'no transcript'))

    app = dist.application()
    start = PROGRAMS + '\\' + app
    allowed = [norm(dest), norm(start), norm(WINDIR)]
    made = sorted(tree() - before)
    for path in made:
        win = 'C:' + path[len(DRIVE_C):].replace('/', '\\')
        # The folders on the destination's path are made for it.
        if not any(norm(win) == a or norm(win).startswith(a + '\\') or
                   a.startswith(norm(win) + '\\') for a in allowed):
            report.append('written outside: ' + win)

    medium = os.path.join(WORK, '%02d' % dist.number)
    for f in dist.files:
        if not f.want:
            continue
        where, rel = f.want
        target = (dest if where == 'dest' else WINDIR) + '\\' + rel
        got = unix(target)
        if not os.path.isfile(got):
            report.append('lost file: ' + rel)
        elif f.disk and open(got, 'rb').read() != open(os.path.join(medium, f.disk), 'rb').read():
            report.append('file differs: ' + rel)
        if where == 'win' and norm(target) in {norm(WINDIR + '\\' + n) for n in KEPT}:
            report.append('replaces a file of Windows: ' + rel)
    for l in (dist.links if dist.group else []) + dist.more_links:
        if not l.want:
            continue
        w = l.want
        path = start + '\\' + w['name']
        if not os.path.isfile(unix(path)):
            report.append('lost link: ' + w['name'])
            continue
        info = link_info(path)
        target = dest + '\\' + w['target']
        if norm(info.get('path', '')) != norm(target):
            report.append('link %s to %s' % (w['name'], info.get('path')))
        elif not norm(target).startswith(norm(dest) + '\\') or not os.path.isfile(unix(target)):
            report.append('link %s to a file not installed' % w['name'])
        if info.get('description', '') != w['desc']:
            report.append('link %s described %r' % (w['name'], info.get('description')))
        icon = w['icon']
        if icon and ':' not in icon:
            icon = dest + '\\' + icon
        if norm(info.get('icon', '')) != norm(icon):
            report.append('link %s with icon %r' % (w['name'], info.get('icon')))
        if info.get('index', '').strip() != w['index'].strip():
            report.append('link %s with icon index %r' % (w['name'], info.get('index')))
    app_path, name, uninstall = registry()
    if app_path != dest + '\\Morvane.exe' or name != 'Morvane' or \
            uninstall != WINDIR + '\\Purgel.exe /' + dest:
        report.append('registry: %r %r %r' % (app_path, name, uninstall))
    # A distribution with either removal line means to be removed.
    carries = dist.removal or any(f.disk in ('PURGEL.EXE', 'PURGEL.LST') for f in dist.files)
    if carries and uninstall:
        judge_removal(dist, medium, uninstall, dest, start, before, report)
    return ko, dest


def judge_removal(dist, medium, uninstall, dest, start, before, report):
    if not os.path.isfile(unix(WINDIR + '\\Purgel.exe')):
        report.append('no uninstaller')
        return
    lines = robot(medium, WINDIR + '\\Purgel.exe', ['?box Yes', '?box OK', '?box OK'],
                  '-cmdline', uninstall)
    if 'exit 0' not in lines:
        report.append('removal: ' + ' / '.join(lines[-2:]))
    for path in sorted(tree() - before):
        win = 'C:' + path[len(DRIVE_C):].replace('/', '\\')
        inside = [a for a in (norm(dest), norm(start)) if norm(win).startswith(a + '\\')]
        # A folder that the installation made and the removal left is left
        # too (and with it the destination).
        made = os.path.isdir(path) and norm(win).startswith(norm(dest) + '\\')
        if inside and (os.path.isfile(path) or made):
            report.append('left after removal: ' + win)
    if any(registry()):
        report.append('registry left after removal')


def clean(before, kept):
    for path in sorted(tree() - before, reverse=True):
        if os.path.isdir(path) and not os.path.islink(path):
            shutil.rmtree(path, ignore_errors=True)
        elif os.path.lexists(path):
            os.remove(path)
    for name, data in kept.items():
        with open(os.path.join(DRIVE_C, 'windows', name), 'wb') as out:
            out.write(data)


def run_case(number, name, dist, before, kept):
    dist.number = number
    folder = write_dist(number, dist)
    medium = WORK_WIN + '\\%02d\\' % number
    check = subprocess.run([os.path.join(BIN, 'mkdist'), 'check', '--medium', medium, folder],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    output = check.stdout.decode('utf-8', 'replace')
    mk_ko = None
    for line in output.splitlines():
        if ' Ko to install' in line:
            mk_ko = int(line.rsplit('; ', 1)[1].split(' ')[0])
    plan = ['?box OK'] * 12 + ['?dir keep'] + ['?box OK'] * 30
    lines = robot(folder, medium + 'SETUP.EXE', plan, '-regdel', APP_PATHS, '-regdel', UNINSTALL)
    report = []
    ko, dest = judge_install(dist, lines, before, report)
    clean(before, kept)
    error = check.returncode == 1
    if check.returncode not in (0, 1):
        verdict = 'MKDIST ' + str(check.returncode)
    elif error and not report:
        verdict = 'FALSE ALARM'
    elif report and not error:
        verdict = 'MISS'
    elif ko is not None and ko != mk_ko:
        verdict = 'KO %s != %s' % (mk_ko, ko)
    else:
        verdict = 'ok'
    return verdict, report, output


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--sample', action='store_true')
    parser.add_argument('--only', action='append')
    parser.add_argument('--verbose', action='store_true')
    args = parser.parse_args()
    chosen = [(n, d) for n, s, d in cases()
              if (not args.sample or s) and (not args.only or n in args.only)]
    shutil.rmtree(WORK, ignore_errors=True)
    os.makedirs(WORK)
    os.makedirs(unix(PROGRAMS), exist_ok=True)
    kept = {}
    for name in KEPT:
        path = os.path.join(DRIVE_C, 'windows', name)
        if os.path.exists(path):
            kept[name] = open(path, 'rb').read()
    uninstaller = None
    if os.path.exists(UNINSTALLER):
        uninstaller = open(UNINSTALLER, 'rb').read()
        os.remove(UNINSTALLER)
    before = tree()
    counts = {'agree': 0, 'miss': 0, 'false': 0, 'other': 0}
    for number, (name, dist) in enumerate(chosen, 1):
        verdict, report, output = run_case(number, name, dist, before, kept)
        key = {'ok': 'agree', 'MISS': 'miss', 'FALSE ALARM': 'false'}.get(verdict, 'other')
        counts[key] += 1
        summary = output.strip().splitlines()[-1] if output.strip() else ''
        print('%-12s %-32s %s | %s' % (verdict, name, '; '.join(report) or 'installed well',
                                       summary.split(': ', 1)[-1]))
        if args.verbose or verdict != 'ok':
            for line in output.strip().splitlines()[:-1]:
                print('      ' + line.split(': ', 1)[-1])
        sys.stdout.flush()
    if uninstaller is not None:
        with open(UNINSTALLER, 'wb') as out:
            out.write(uninstaller)
    print('%d distributions: %d agreements, %d misses, %d false alarms, %d other disagreements'
          % (len(chosen), counts['agree'], counts['miss'], counts['false'], counts['other']))
    return 0 if counts['agree'] == len(chosen) else 1


if __name__ == '__main__':
    sys.exit(main())
