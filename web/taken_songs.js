// What the page takes in as a song, and what it says about the files it
// was given: a CMF song (its first bytes CTMF) of at most 16 MiB, not
// empty, under a name a folder can hold. A name longer than a desktop's
// folder holds (255 bytes) is shortened, keeping its extension, as a
// desktop's browser saves it; the editor then sees it by its alias
// (SOUNDT~1.CMF) like any long name. Many files are told in one line.
'use strict';

(function (exports) {
  const kMostSongBytes = 16 * 1024 * 1024;
  const kLongestNameBytes = 255;
  // How many names a line of the status shows before "and N more".
  const kNamesShown = 3;
  const kShownNameLength = 40;

  function Utf8Length(text) { return new TextEncoder().encode(text).length; }

  // Why the name cannot be a file of the folder, or ''.
  function NameRefusal(name) {
    if (!name) return 'no name';
    if (name.startsWith('.')) return 'its name begins with a dot';
    if (/[/\\]/.test(name)) return 'its name holds a slash';
    // eslint-disable-next-line no-control-regex
    if (/[\u0000-\u001f\u007f]/.test(name)) return 'its name holds a control character';
    return '';
  }

  // The name cut to fit a desktop's folder, its extension kept.
  function FittingName(name) {
    if (Utf8Length(name) <= kLongestNameBytes) return name;
    const dot = name.lastIndexOf('.');
    const extension = dot > 0 && name.length - dot <= 16 ? name.slice(dot) : '';
    const stem = Array.from(extension ? name.slice(0, dot) : name);
    while (stem.length > 0 && Utf8Length(stem.join('') + extension) > kLongestNameBytes) stem.pop();
    return stem.join('').trimEnd() + extension;
  }

  // { name (as it is stored), bytes } of a File taken in as a song, or
  // { refused: why }; renamed is set when the name was shortened.
  async function TakeSong(file) {
    const refusal = NameRefusal(file.name);
    if (refusal) return { refused: refusal };
    if (file.size === 0) return { refused: 'it is empty' };
    if (file.size > kMostSongBytes) return { refused: 'it is larger than 16 MiB' };
    const bytes = new Uint8Array(await file.arrayBuffer());
    if (bytes.length < 4 || String.fromCharCode(...bytes.subarray(0, 4)) !== 'CTMF') {
      return { refused: 'it is not a CMF song (it does not begin with CTMF)' };
    }
    const name = FittingName(file.name);
    return { name, bytes, renamed: name !== file.name };
  }

  function Shown(name) {
    const characters = Array.from(name);
    return characters.length <= kShownNameLength ? name : characters.slice(0, kShownNameLength - 1).join('') + '\u2026';
  }
  function NameList(names) {
    const shown = names.slice(0, kNamesShown).map(Shown).join(', ');
    return names.length > kNamesShown ? shown + ' and ' + (names.length - kNamesShown) + ' more' : shown;
  }

  // One line for a set of files given: opened names, { name, refused }
  // refusals, and { from, to } renamings.
  function Summary(opened, refusals, renamed) {
    const parts = [];
    if (opened.length === 1) parts.push('Opened ' + Shown(opened[0]));
    else if (opened.length > 1) parts.push('Opened ' + opened.length + ' songs: ' + NameList(opened));
    for (const { from, to } of renamed.slice(0, 1)) {
      parts.push((renamed.length > 1 ? renamed.length + ' names were too long, e.g. ' : '') + Shown(from) +
        ' is kept as ' + Shown(to));
    }
    // The refusals grouped by their reason.
    const byReason = new Map();
    for (const { name, refused } of refusals) {
      if (!byReason.has(refused)) byReason.set(refused, []);
      byReason.get(refused).push(name || '(no name)');
    }
    if (refusals.length === 1) {
      parts.push('Not opened: ' + Shown(refusals[0].name || '(no name)') + ': ' + refusals[0].refused);
    } else if (refusals.length > 1) {
      const reasons = Array.from(byReason, ([reason, names]) => reason + ': ' + NameList(names));
      parts.push(refusals.length + ' files not opened (' + reasons.join('; ') + ')');
    }
    return parts.join('. ') + (parts.length ? '.' : '');
  }

  exports.kMostSongBytes = kMostSongBytes;
  exports.NameRefusal = NameRefusal;
  exports.FittingName = FittingName;
  exports.TakeSong = TakeSong;
  exports.Summary = Summary;
})(typeof module === 'object' && module.exports ? module.exports : (window.klangformerTakenSongs = {}));
