#!/usr/bin/env python3
"""Writes the keyed-archive fixtures of the archive reader tests: older plot documents
("wzplt") and archived colours, fonts and print settings, as an object archiver lays out its
object graph, in Python's binary property-list writer (plistlib), independently of the reader.

    tools/make_plot_archives.py            # writes tests/xyplot/archives/ and tests/platform/archives/

The layout: {"$archiver": "NSKeyedArchiver", "$version": 100000, "$top": {"root": UID},
"$objects": ["$null", ...]}; each archived object is a dictionary of its keyed values with
"$class", the UID of {"$classname": name, "$classes": [name, superclasses...]}. Class versions,
which keyed archives do not record of their own, go in "$classversions" of a class description.
"""
import os
import plistlib
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
UID = plistlib.UID

PLOT_OBJECT = ['PlotObject', 'NSObject']
CLASSES = {
    'PlotFrame': ['PlotFrame'] + PLOT_OBJECT,
    'PlotLabels': ['PlotLabels', 'PlotFontObject'] + PLOT_OBJECT,
    'PlotText': ['PlotText', 'PlotLabels', 'PlotFontObject'] + PLOT_OBJECT,
    'PlotAxisLabels': ['PlotAxisLabels', 'PlotFontObject'] + PLOT_OBJECT,
    'PlotArray': ['PlotArray'] + PLOT_OBJECT,
    'PlotArrow': ['PlotArrow', 'PlotArray'] + PLOT_OBJECT,
    'NSArray': ['NSArray', 'NSObject'],
    'NSMutableArray': ['NSMutableArray', 'NSArray', 'NSObject'],
    'NSMutableDictionary': ['NSMutableDictionary', 'NSDictionary', 'NSObject'],
    'NSColor': ['NSColor', 'NSObject'],
    'NSFont': ['NSFont', 'NSObject'],
    'NSPrintInfo': ['NSPrintInfo', 'NSObject'],
    'NSValue': ['NSValue', 'NSObject'],
}


class Archiver:
    def __init__(self, versions=None):
        self.objects = ['$null']
        self.classes = {}
        self.versions = versions or {}

    def add(self, value):
        self.objects.append(value)
        return UID(len(self.objects) - 1)

    def klass(self, name):
        if name not in self.classes:
            description = {'$classname': name, '$classes': CLASSES[name]}
            versions = {c: v for c, v in self.versions.items() if c in CLASSES[name]}
            if versions:
                description['$classversions'] = versions
            self.classes[name] = self.add(description)
        return self.classes[name]

    def obj(self, name, values):
        # The class description comes after its first object, as an archiver writes them.
        uid = self.add(None)
        d = dict(values)
        d['$class'] = self.klass(name)
        self.objects[uid.data] = d
        return uid

    def array(self, uids, name='NSMutableArray'):
        return self.obj(name, {'NS.objects': list(uids)})

    def numbers(self, values):
        return self.array([self.add(float(v)) for v in values], 'NSArray')

    def rgb(self, r, g, b, a=None):
        text = '%g %g %g' % (r, g, b) + ('' if a is None else ' %g' % a)
        return self.obj('NSColor', {'NSColorSpace': 1, 'NSRGB': text.encode('ascii') + b'\0'})

    def white(self, w, a=None):
        text = '%g' % w + ('' if a is None else ' %g' % a)
        return self.obj('NSColor', {'NSColorSpace': 3, 'NSWhite': text.encode('ascii') + b'\0'})

    def font(self, name, size):
        return self.obj('NSFont', {'NSName': self.add(name), 'NSSize': float(size), 'NSfFlags': 16})

    def dictionary(self, entries):
        keys = [self.add(k) for k in entries]
        values = [v if isinstance(v, UID) else self.add(v) for v in entries.values()]
        return self.obj('NSMutableDictionary', {'NS.keys': keys, 'NS.objects': values})

    def print_info(self, landscape=False, margins=(36, 36, 36, 36)):
        size = self.obj('NSValue', {'NS.special': 2, 'NS.sizeval': self.add('{612, 792}')})
        attributes = self.dictionary({
            'NSPaperSize': size,
            'NSOrientation': 1 if landscape else 0,
            'NSLeftMargin': float(margins[0]), 'NSRightMargin': float(margins[1]),
            'NSTopMargin': float(margins[2]), 'NSBottomMargin': float(margins[3]),
        })
        return self.obj('NSPrintInfo', {'NSAttributes': attributes})

    def data(self, root, fmt=plistlib.FMT_BINARY):
        archive = {'$archiver': 'NSKeyedArchiver', '$version': 100000, '$top': {'root': root},
                   '$objects': self.objects}
        if fmt == plistlib.FMT_XML:
            archive = xml_form(archive)
        return plistlib.dumps(archive, fmt=fmt, sort_keys=True)


def xml_form(value):
    """An XML property list has no UID element: a UID is written as {"CF$UID": n}."""
    if isinstance(value, UID):
        return {'CF$UID': value.data}
    if isinstance(value, dict):
        return {k: xml_form(v) for k, v in value.items()}
    if isinstance(value, list):
        return [xml_form(v) for v in value]
    return value


def base(a, ptag, color, width):
    return {'WzFptag': ptag, 'WzFobjLineWidth': float(width), 'WzFcolor': color}


def frame(a, comments='Older plot\ncomments', width=640.0, height=480.0):
    values = base(a, 1, a.rgb(0, 0, 0.5), 0.3)
    values.update({
        'PFFtickSize': 2.0, 'WzFframeWithBox': False, 'WzFlabelsOnAxes': True,
        'WzForiginx': 1.5, 'WzForiginy': -2.0, 'WzFmajorGrid': True,
        'WzFbackgroundColor': a.rgb(1, 1, 0.8), 'WzFplotwidth': width, 'WzFplotheight': height,
        'WzFrameTransparency': 0.25, 'WzPlotComments': a.add(comments), 'WzFminorGrid': True,
        'WzFseparateEdgeColor': True, 'WzFedgeColor': a.white(0.9), 'WzFEdgeTransparency': 0.5,
        'WzFpatternSpacing': 1.1,
    })
    return a.obj('PlotFrame', values)


def title(a, ptag, text, font='Times-Bold', size=20.0):
    values = base(a, ptag, a.rgb(0.2, 0.4, 0.6), 0.2)
    values.update({'WzFfont': a.font(font, size), 'WzFfontSize': float(size), 'WzFlabel': a.add(text)})
    return a.obj('PlotLabels', values)


def scale(a, ptag, automatic=True, log=False, sides=(True, False, True, True), limits=(0, 10, 2, 1)):
    values = base(a, ptag, a.rgb(0.1, 0.1, 0.1), 0.2)
    values.update({'WzFfont': a.font('Helvetica', 14.0), 'WzFfontSize': 14.0,
                   'WzFaxisisLog': log, 'WzFautomatic': automatic, 'WzFincludeZero': True})
    if not automatic:
        values.update({'WzFaxisdmin': a.add(float(limits[0])), 'WzFaxisdmax': a.add(float(limits[1])),
                       'WzFaxisdint': a.add(float(limits[2])), 'WzFaxisdminor': a.add(int(limits[3]))})
    if sides is not None:
        for key, flag in zip(('WzFaxisframeInside', 'WzFaxisframeOutside', 'WzFaxisaxesInside',
                              'WzFaxisaxesOutside'), sides):
            values[key] = a.add(flag)
    return a.obj('PlotAxisLabels', values)


def data_set(a, name, x, y, xerr=(), yerr=(), klass='PlotArray', extra=None):
    values = base(a, 7 if klass == 'PlotArrow' else 0, a.rgb(0.8, 0.1, 0.1), 0.35)
    values.update({
        'WzFplotName': a.add(name), 'WzFXData': a.numbers(x), 'WzFYData': a.numbers(y),
        'WzFrangexmin': float(min(x)), 'WzFrangexmax': float(max(x)),
        'WzFrangeymin': float(min(y)), 'WzFrangeymax': float(max(y)),
        'WzFlineType': 3, 'WzFsymbolType': 0x73796d43, 'WzFsymbolSize': 2.0, 'WzFsymbolLineWidth': 0.25,
        'WzFsymbolLineColor': a.rgb(0, 0.5, 0), 'WzFsymbolFillColor': a.rgb(1, 0.5, 0),
        'WzFerrorBarLineWidth': 0.3, 'WzFerrorBarSize': 1.5, 'WzFerrorBarLineColor': a.rgb(0, 0, 1),
        'WzFnumXBars': len(xerr), 'WzFnumYBars': len(yerr), 'WzFhideErrorBars': False,
        'WzFfillTransparency': 0.25, 'WzFStatsTolerance': 0.5, 'WzFErrorBarType': 2, 'WzFPatternType': 3,
        'WzFboxFillColor': a.rgb(0.9, 0.9, 0.2), 'WzFboxTransparency': 0.4,
    })
    for key, values_ in zip(('WzFxplus', 'WzFxminus'), xerr):
        values[key] = a.numbers(values_)
    for key, values_ in zip(('WzFyplus', 'WzFyminus'), yerr):
        values[key] = a.numbers(values_)
    if extra:
        values.update(extra)
    return a.obj(klass, values)


def free_text(a, text, x, y):
    values = base(a, 4, a.rgb(0.5, 0, 0.5), 0.2)
    values.update({'WzFfont': a.font('Courier-Oblique', 16.0), 'WzFfontSize': 16.0, 'WzFlabel': a.add(text),
                   'WzFptx': float(x), 'WzFpty': float(y)})
    return a.obj('PlotText', values)


def basic(a, **frame_args):
    return [frame(a, **frame_args), title(a, 5, 'Time (s)'), title(a, 6, 'Stress^{2} (MPa)'),
            scale(a, 2), scale(a, 3, automatic=False, log=False, limits=(-5, 25, 5, 4))]


def document(a, objects):
    return a.data(a.array([a.print_info(landscape=True, margins=(18, 20, 22, 24))] + objects))


def plot():
    a = Archiver({'PlotObject': 5, 'PlotFrame': 4, 'PlotArray': 5})
    objects = basic(a)
    objects.append(data_set(a, 'Stress', [0, 1, 2, 3], [1.5, 4, 9.25, 16],
                            xerr=([0.1, 0.1, 0.2, 0.2], [0.05, 0.05, 0.1, 0.1]),
                            yerr=([1, 1, 1, 1], [0.5, 0.5, 0.5, 0.5])))
    objects.append(data_set(a, 'Strain', [0.5, 1.5, 2.5], [2, 3, 5],
                            xerr=([0.1, 0.2, 0.3], [0.3, 0.2, 0.1]), yerr=([0.2, 0.2, 0.2], [0.1, 0.1, 0.1])))
    objects.append(free_text(a, 'Peak', 2.5, 12.0))
    return document(a, objects)


def bars():
    # A bar chart's labels are not archived: its x values are the bar slots.
    a = Archiver()
    objects = basic(a)
    objects.append(data_set(a, 'Counts', [1, 2, 3], [4, 2, 7], extra={'WzFsymbolType': 0x73796d49}))
    objects.append(free_text(a, 'Bars', 2, 6.5))
    return document(a, objects)


def shapes():
    a = Archiver()
    objects = basic(a)
    for kind in range(5):
        objects.append(data_set(a, '', [1 + kind, 2 + kind], [3, 4 + kind], klass='PlotArrow',
                                extra={'WzFshapeType': kind}))
    return document(a, objects)


def sparse():
    # Only the base keys of each object: every other value is its default.
    a = Archiver()
    objects = [a.obj('PlotFrame', base(a, 1, a.rgb(0, 0, 0), 0.25)),
               a.obj('PlotLabels', base(a, 5, a.rgb(0, 0, 0), 0.2)),
               a.obj('PlotLabels', base(a, 6, a.rgb(0, 0, 0), 0.2)),
               a.obj('PlotAxisLabels', dict(base(a, 2, a.rgb(0, 0, 0), 0.2), WzFautomatic=True)),
               a.obj('PlotAxisLabels', dict(base(a, 3, a.rgb(0, 0, 0), 0.2), WzFautomatic=True))]
    objects.append(a.obj('PlotArray', dict(base(a, 0, a.rgb(0, 0, 0), 0.2),
                                           WzFXData=a.numbers([1, 2]), WzFYData=a.numbers([3, 4]))))
    objects.append(a.obj('PlotArrow', dict(base(a, 7, a.rgb(0, 0, 0), 0.3),
                                           WzFXData=a.numbers([0, 1]), WzFYData=a.numbers([0, 1]))))
    return document(a, objects)


def too_new():
    a = Archiver({'PlotObject': 6})
    return document(a, basic(a))


def past_end():
    a = Archiver()
    objects = basic(a)
    objects.append(UID(100000))
    return document(a, objects)


def self_list():
    a = Archiver()
    objects = basic(a)
    root = a.array(objects + [UID(0)])
    a.objects[root.data]['NS.objects'][-1] = root
    return a.data(root)


def xml_plot():
    a = Archiver()
    objects = basic(a)
    objects.append(data_set(a, 'Xml', [1, 2], [5, 6]))
    return a.data(a.array([a.print_info()] + objects), fmt=plistlib.FMT_XML)


def single(make):
    a = Archiver()
    return a.data(make(a))


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def main():
    plots = os.path.join(ROOT, 'tests', 'xyplot', 'archives')
    for name, make in [('plot', plot), ('bars', bars), ('shapes', shapes), ('sparse', sparse),
                       ('too-new', too_new), ('past-end', past_end), ('self-list', self_list),
                       ('xml-plot', xml_plot)]:
        write(os.path.join(plots, name + '.wzplt'), make())
    platform = os.path.join(ROOT, 'tests', 'platform', 'archives')
    write(os.path.join(platform, 'rgb.bplist'), single(lambda a: a.rgb(0.25, 0.5, 0.75, 0.5)))
    write(os.path.join(platform, 'white.bplist'), single(lambda a: a.white(0.5)))
    write(os.path.join(platform, 'cmyk.bplist'), single(
        lambda a: a.obj('NSColor', {'NSColorSpace': 5, 'NSCMYK': b'0 1 1 0\0'})))
    write(os.path.join(platform, 'named.bplist'), single(lambda a: a.obj('NSColor', {
        'NSColorSpace': 6, 'NSCatalogName': a.add('System'), 'NSColorName': a.add('textColor'),
        'NSColor': a.white(0)})))
    write(os.path.join(platform, 'font.bplist'), single(lambda a: a.font('Helvetica-BoldOblique', 24.5)))
    write(os.path.join(platform, 'font.xml'), single_xml(lambda a: a.font('Courier', 11)))
    write(os.path.join(platform, 'print.bplist'), single(lambda a: a.print_info(landscape=True)))
    write(os.path.join(platform, 'values.bplist'), single(lambda a: a.obj('NSArray', {
        'NS.objects': [a.add(7), a.add(-3), a.add(2.5), a.add(True), a.add('text'), a.add('caf\u00e9 \u2192'),
                       a.add(b'\x00\x01'), a.add(1 << 40)]})))
    return 0


def single_xml(make):
    a = Archiver()
    return a.data(make(a), fmt=plistlib.FMT_XML)


if __name__ == '__main__':
    sys.exit(main())
