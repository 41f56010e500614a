// The page side of the browser runtime, run before the game's main: the command line from the
// page's address, the preference store on IndexedDB, the canvas's size, sound unlocked by the
// first touch, and window.rotraid for tests and tools.
var Module = typeof Module !== 'undefined' ? Module : {};
(function () {
  // The game's thread workers load this file too: they have no page.
  if (typeof document === 'undefined') return;
  var dataDir = '/rotraid';
  var params = new URLSearchParams(location.search);
  // ?args=--scene%20MainMenu%20--seed%203 passes rotraid options; the store is the page's own.
  var args = (params.get('args') || '').split(' ').filter(function (a) { return a.length > 0; });
  var given = args.indexOf('--data-dir');
  if (given >= 0 && args[given + 1]) dataDir = args[given + 1];
  else args.push('--data-dir', dataDir);
  // ?script=... plays runner script lines (newline-separated) in the page, as --script does.
  var script = params.get('script');
  var scriptFile = '/rotraid-page.script';
  if (script !== null) args.push('--script', scriptFile);
  Module.arguments = args;
  Module.canvas = document.getElementById('canvas');

  // The store's files load before main, so the first scene reads the saved preferences.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (script !== null) FS.writeFile(scriptFile, script);
    FS.mkdirTree(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('rotraid-store');
    FS.syncfs(true, function (err) {
      if (err) console.warn('rotraid: the saved preferences could not be read: ' + err);
      removeRunDependency('rotraid-store');
    });
  });

  // One copy to IndexedDB at a time; a flush during a copy is copied right after it.
  var syncing = false, again = false;
  Module.storeSyncs = 0;
  // A copy when a file of the store changed since the last look: MEMFS stamps every write to
  // the millisecond, and a frame is longer than that.
  var seen = '';
  Module.syncStoreIfChanged = function () {
    var now = '';
    FS.readdir(dataDir).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var st = FS.stat(dataDir + '/' + name);
      now += name + ' ' + st.size + ' ' + st.mtime.getTime() + '\n';
    });
    if (now === seen) return;
    seen = now;
    Module.syncStore();
  };
  // True when no copy runs or waits: every flush so far is in IndexedDB.
  Module.storeSettled = function () { return !syncing && !again; };
  Module.syncStore = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn('rotraid: saving preferences to the browser failed: ' + err);
      else Module.storeSyncs++;
      if (again) { again = false; Module.syncStore(); }
    });
  };

  // The canvas fills the page at a phone's landscape proportions, between 16:9 and 22:9 (the
  // game's screens are laid out for those); the rest stays black. SDL reads the canvas's CSS
  // size and multiplies it by the device pixel ratio for the drawing buffer.
  function fit() {
    var w = window.innerWidth, h = window.innerHeight;
    var aspect = Math.min(Math.max(w / h, 16 / 9), 22 / 9);
    var cw = Math.min(w, Math.round(h * aspect)), ch = Math.min(h, Math.round(cw / aspect));
    Module.canvas.style.width = cw + 'px';
    Module.canvas.style.height = ch + 'px';
    document.body.classList.toggle('portrait', h > w);
  }
  window.addEventListener('resize', fit);
  fit();

  // Browsers keep sound off until the player touches the page.
  function unlockAudio() {
    var ctx = Module.SDL2 && Module.SDL2.audioContext;
    if (ctx && ctx.state === 'suspended') ctx.resume();
  }
  ['touchstart', 'touchend', 'mousedown', 'keydown'].forEach(function (type) {
    window.addEventListener(type, unlockAudio, { capture: true, passive: true });
  });

  document.addEventListener('visibilitychange', function () {
    if (Module._rr_web_page_hidden) Module._rr_web_page_hidden(document.hidden ? 1 : 0);
  });

  window.rotraid = {
    // The runner's state dump of the running game, as an object; null once the run ended.
    dump: function () {
      var p = Module._rr_web_dump();
      if (!p) return null;
      var text = UTF8ToString(p);
      Module._free(p);
      return JSON.parse(text);
    },
    // The store's files as the game sees them: name and size.
    storeFiles: function () {
      return FS.readdir(dataDir).filter(function (n) { return n !== '.' && n !== '..'; }).map(function (n) {
        return [n, FS.stat(dataDir + '/' + n).size];
      });
    },
    module: Module,
  };
})();
