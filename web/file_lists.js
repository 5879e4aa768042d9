// A list of the page's stored files: each file a link that downloads it
// and a button that removes it from the browser (after asking). The list
// is shown again from its folder copy whenever that changes; a link keeps
// its address while its file stays the same.
'use strict';

window.KlangformerFileList = function (listElement, { removable }) {
  // name -> { item, link, timestamp }
  const shown = new Map();

  function Item(name, file, copy) {
    const item = document.createElement('li');
    const link = document.createElement('a');
    item.appendChild(link);
    if (removable(name)) {
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.className = 'remove';
      remove.textContent = '\u00d7';
      remove.title = 'Remove ' + name + ' from this browser';
      remove.setAttribute('aria-label', remove.title);
      remove.addEventListener('click', () => {
        if (window.confirm('Remove ' + name + ' from this browser? It cannot be brought back.')) copy.Remove(name);
      });
      item.appendChild(remove);
    }
    return { item, link, timestamp: null };
  }

  return {
    // entries: [{ name, file, copy }] in the order shown.
    Show(entries) {
      const wanted = new Set(entries.map((entry) => entry.name));
      for (const [name, entry] of shown) {
        if (wanted.has(name)) continue;
        URL.revokeObjectURL(entry.link.href);
        entry.item.remove();
        shown.delete(name);
      }
      for (const { name, file, copy } of entries) {
        let entry = shown.get(name);
        if (!entry) {
          entry = Item(name, file, copy);
          shown.set(name, entry);
        }
        if (entry.timestamp !== file.timestamp) {
          if (entry.link.href) URL.revokeObjectURL(entry.link.href);
          entry.link.href = URL.createObjectURL(new Blob([file.bytes], { type: 'application/octet-stream' }));
          entry.link.download = name;
          entry.link.textContent = name + ' (' + file.bytes.length + ' bytes)';
          entry.timestamp = file.timestamp;
        }
        // In order: each item after the one before it.
        listElement.appendChild(entry.item);
      }
    },
    // The link of a shown file, or null.
    Link(name) { return shown.has(name) ? shown.get(name).link : null; },
  };
};
