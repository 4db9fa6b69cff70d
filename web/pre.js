// Runs inside the game's module before main: the data folder over IndexedDB, its write-through,
// and the command line from the page's address.
(function() {
'use strict';
// ?arg=--seed&arg=7 -> gearduel --seed 7, and ?settings={...} -> --settings with that JSON
// (tests and measurements). Only from a page served on this machine: a link from elsewhere must
// not point a player's game at other servers or change how it runs.
Module.preRun = Module.preRun || [];
// Start-up's steps as the page's performance marks (web/index.html). preRun's functions run last
// first: these two come just before and just after the file packager's copy of the content pack.
function mark(name) {
    if (typeof gearduel !== 'undefined' && gearduel.mark) gearduel.mark(name);
}
Module.preRun.push(function() { mark('pack-into-fs'); });
Module.preRun.unshift(function() { mark('pack-in-fs'); });
if (typeof location !== 'undefined' &&
    /^(127\.0\.0\.1|localhost|\[::1\])$/.test(location.hostname)) {
    var params = new URLSearchParams(location.search);
    var args = params.getAll('arg');
    var settings = params.get('settings');
    if (settings !== null) {
        args.push('--settings', '/tmp/page-settings.json');
        Module.preRun.push(function() { FS.writeFile('/tmp/page-settings.json', settings); });
    }
    if (args.length) Module.arguments = args;
}

var storage = 'IndexedDB';
var flushing = false;
var again = false;

function report(text) { console.error('[error] storage: ' + text); }

// One write-through at a time; a change made meanwhile gets another one after it.
Module.gdFlushData = function() {
    if (storage !== 'IndexedDB') return;
    if (flushing) {
        again = true;
        return;
    }
    flushing = true;
    FS.syncfs(false, function(err) {
        flushing = false;
        if (err)
            report(
                'could not write the data folder to IndexedDB (' + describe(err) +
                '): the progress of this visit may be lost when the page closes');
        if (again) {
            again = false;
            Module.gdFlushData();
        }
    });
};

function describe(err) {
    if (!err) return 'unknown error';
    if (err.name || err.message) return (err.name || '') + (err.message ? ': ' + err.message : '');
    if (err.errno !== undefined) return 'errno ' + err.errno;
    return String(err);
}

// The data folder's database, opened by the page as the downloads start (web/index.html).
var early = (typeof gearduel !== 'undefined' && gearduel.dataFolder) || {db: null, entries: false};

Module.preRun.push(function() {
    mark('data-folder-read-start');
    FS.mkdir('/data');
    var hasIdb = false;
    try {
        hasIdb = typeof indexedDB !== 'undefined' && indexedDB !== null;
    } catch (e) {
        hasIdb = false;  // some private modes throw on merely reading it
    }
    if (!hasIdb) {
        storage = 'memory';
        report('IndexedDB is not available: progress is kept for this visit only');
        return;
    }
    // Opened while the game downloaded (below): IDBFS takes the open connection.
    if (early.db) IDBFS.dbs['/data'] = early.db;
    FS.mount(IDBFS, {}, '/data');
    // The saved data is read before the game starts; a browser that never answers (or refuses,
    // as private browsing may) does not keep it from starting.
    addRunDependency('gearduel-data');
    var settled = false;
    function ready(err) {
        if (settled) return;
        settled = true;
        mark('data-folder-read');
        if (err) {
            storage = 'memory';
            report(
                'cannot read the data folder from IndexedDB (' + describe(err) +
                '): progress is kept for this visit only');
        }
        removeRunDependency('gearduel-data');
    }
    var timer = setTimeout(function() { ready(new Error('no answer within 10 s')); }, 10000);
    function read() {
        try {
            FS.syncfs(true, function(err) {
                clearTimeout(timer);
                ready(err);
            });
        } catch (e) {
            clearTimeout(timer);
            ready(e);
        }
    }
    // What the page read from the database while the game downloaded, put into the file system
    // as IDBFS would (directories before the files in them); when the page could not read it,
    // IDBFS reads it and reports what goes wrong.
    function fromPage() {
        var entries = early.entries;
        if (!entries) return read();
        // Keys are paths, each once: a directory sorts before what it holds.
        var order = entries.keys.map(function(key, i) { return [String(key), i]; });
        order.sort(function(a, b) { return a[0] < b[0] ? -1 : 1; });
        var failed = null;
        order.forEach(function(item) {
            if (failed || item[0].indexOf('/data') !== 0) return;
            IDBFS.storeLocalEntry(item[0], entries.values[item[1]], function(err) {
                if (err) failed = err;
            });
        });
        if (failed) return read();
        clearTimeout(timer);
        ready(null);
    }
    if (early.entries === null)
        early.then = fromPage;  // still being read
    else
        fromPage();
});

// A tab put away may be closed without notice: write through what is pending.
if (typeof document !== 'undefined') {
    document.addEventListener('visibilitychange', function() {
        if (document.visibilityState === 'hidden' && Module.gdFlushData) Module.gdFlushData();
    });
}
})();
