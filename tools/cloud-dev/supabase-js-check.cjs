// Checks the stand-in with the hosted backend's own JavaScript client: where the two disagree, the
// client is right. Run by supabase-js-check.sh with SUPABASE_URL and SUPABASE_ANON_KEY set.
'use strict';
const { createClient } = require('@supabase/supabase-js');

const url = process.env.SUPABASE_URL;
const key = process.env.SUPABASE_ANON_KEY;
const options = { auth: { persistSession: false, autoRefreshToken: false, detectSessionInUrl: false } };
const tables = ['user_settings', 'firms', 'staff_members', 'godowns', 'parties', 'inventory_items',
    'stock_adjustments', 'documents', 'payments', 'bank_accounts', 'cheques', 'loans', 'cash_adjustments',
    'bank_transfers', 'online_orders'];

let passed = 0;
function check(condition, what, detail) {
    if (!condition) throw new Error(`${what}${detail === undefined ? '' : ': ' + JSON.stringify(detail)}`);
    passed += 1;
    console.log(`ok - ${what}`);
}

function within(ms, promise, what) {
    let timer;
    const limit = new Promise((_, reject) => { timer = setTimeout(() => reject(new Error(`timed out: ${what}`)), ms); });
    return Promise.race([promise, limit]).finally(() => clearTimeout(timer));
}

async function main() {
    const owner = createClient(url, key, options);
    const email = `js-${Date.now()}-${Math.random().toString(36).slice(2, 8)}@example.test`;
    const password = 'node-secret-1';

    const signUp = await owner.auth.signUp({ email, password, options: { data: { business_name: 'Node Books' } } });
    check(!signUp.error && signUp.data.session, 'sign up gives a session', signUp.error);
    check(signUp.data.user.user_metadata.business_name === 'Node Books', 'sign up keeps the metadata');
    await owner.auth.signOut();
    check(owner.auth.getSession && !(await owner.auth.getSession()).data.session, 'sign out forgets the session');

    const wrong = await owner.auth.signInWithPassword({ email, password: 'not-it' });
    check(wrong.error && wrong.error.status === 400 && wrong.error.code === 'invalid_credentials', 'wrong password is an auth error',
        wrong.error && { status: wrong.error.status, code: wrong.error.code, message: wrong.error.message });
    const signIn = await owner.auth.signInWithPassword({ email, password });
    check(!signIn.error && signIn.data.session, 'password sign-in', signIn.error);
    const uid = signIn.data.user.id;

    const changes = [];
    const waiters = [];
    const channel = owner.channel(`tamberlo_sync_${uid}`);
    for (const table of tables) {
        channel.on('postgres_changes', { event: '*', schema: 'public', table, filter: `owner_id=eq.${uid}` }, (payload) => {
            changes.push(payload);
            for (const w of waiters.splice(0)) w();
        });
    }
    const subscribed = await within(10000, new Promise((resolve) => channel.subscribe((status, err) => {
        if (status !== 'SUBSCRIBED' && status !== 'CLOSED') console.log(`channel: ${status} ${err || ''}`);
        if (status === 'SUBSCRIBED' || status === 'CHANNEL_ERROR' || status === 'TIMED_OUT') resolve(status);
    })), 'channel subscription');
    check(subscribed === 'SUBSCRIBED', 'realtime channel with per-table owner filters subscribes', subscribed);
    async function changeOf(table, eventType) {
        const deadline = Date.now() + 10000;
        for (;;) {
            const found = changes.find((c) => c.table === table && c.eventType === eventType);
            if (found) return found;
            if (Date.now() > deadline) throw new Error(`no ${eventType} on ${table} arrived`);
            await new Promise((resolve) => { waiters.push(resolve); setTimeout(resolve, 250); });
        }
    }

    const settings = await owner.from('user_settings')
        .upsert({ owner_id: uid, active_firm_id: 'firm_1', settings: { themeMode: 'dark', activeFirmId: 'firm_1' } }, { onConflict: 'owner_id' });
    check(!settings.error, 'upsert user_settings on owner_id', settings.error);
    const docs = [
        { owner_id: uid, id: 'doc_1', firm_id: 'firm_1', doc_date: '2024-01-05T10:00:00.000', grand_total: 1180, data: { id: 'doc_1', zeta: 1, alpha: 2 } },
        { owner_id: uid, id: 'doc_2', firm_id: 'firm_1', doc_date: null, grand_total: 50, data: { id: 'doc_2' } },
        { owner_id: uid, id: 'doc_3', firm_id: 'firm_1', doc_date: '2024-02-05T10:00:00.000', grand_total: 10.5, data: { id: 'doc_3' } },
    ];
    const upserted = await owner.from('documents').upsert(docs, { onConflict: 'owner_id,id' });
    check(!upserted.error, 'upsert documents on owner_id,id', upserted.error);
    const again = await owner.from('documents').upsert(docs, { onConflict: 'owner_id,id' });
    check(!again.error, 'the same upsert again merges instead of conflicting', again.error);

    const inserted = await changeOf('documents', 'INSERT');
    check(inserted.new.data && inserted.new.data.id !== undefined && inserted.new.owner_id === uid, 'realtime delivers the insert with its row', inserted.new);

    const read = await owner.from('documents').select('data').eq('owner_id', uid).order('doc_date', { ascending: false, nullsFirst: false });
    check(!read.error && read.data.length === 3, 'select with an eq filter', read.error || read.data);
    check(read.data.map((r) => r.data.id).join() === 'doc_3,doc_1,doc_2', 'order desc with nulls last', read.data);
    check(JSON.stringify(read.data[1].data) === '{"id":"doc_1","zeta":1,"alpha":2}', 'data keeps its key order', read.data[1].data);
    const one = await owner.from('user_settings').select('settings').eq('owner_id', uid).limit(1).maybeSingle();
    check(!one.error && one.data && one.data.settings.themeMode === 'dark', 'maybeSingle reads the settings row', one.error || one.data);
    const none = await owner.from('user_settings').select('settings').eq('owner_id', '00000000-0000-0000-0000-000000000000').maybeSingle();
    check(!none.error && none.data === null, 'maybeSingle of no row is null', none.error);

    const removed = await owner.from('documents').delete().eq('owner_id', uid).eq('id', 'doc_2');
    check(!removed.error, 'delete with filters', removed.error);
    const deleted = await changeOf('documents', 'DELETE');
    check(deleted.old && deleted.old.id === 'doc_2', 'realtime delivers the delete with the old key', deleted.old);
    const unfiltered = await owner.from('documents').delete();
    check(unfiltered.error && unfiltered.error.code === '21000', 'a delete without a filter is refused', unfiltered.error);
    const left = await owner.from('documents').select('id').eq('owner_id', uid);
    check(!left.error && left.data.length === 2, 'the refused delete removed nothing', left.data);

    const slug = `node-books-${uid.replace(/-/g, '').slice(0, 6)}`;
    const store = await owner.from('storefronts').upsert({ slug, owner_id: uid, firm_id: 'firm_1', business_name: 'Node Books',
        delivery_charge: 40, is_active: true }, { onConflict: 'slug' });
    check(!store.error, 'upsert storefront on slug', store.error);
    const items = await owner.from('storefront_items').upsert([{ owner_id: uid, id: 'it_1', firm_id: 'firm_1', store_slug: slug,
        name: 'Gita', category: 'Books', unit: 'PCS', sale_price: 100, gst_rate: 18, in_stock: true }], { onConflict: 'owner_id,id' });
    check(!items.error, 'upsert storefront items', items.error);

    const customer = createClient(url, key, options);
    const shop = await customer.from('storefronts').select('*').eq('slug', slug).eq('is_active', true).limit(1).maybeSingle();
    check(!shop.error && shop.data && shop.data.owner_id === uid && shop.data.delivery_charge === 40, 'the public reads an active storefront', shop.error || shop.data);
    const shelf = await customer.from('storefront_items').select('*').eq('store_slug', slug).order('category', { ascending: false, nullsFirst: false });
    check(!shelf.error && shelf.data.length === 1 && shelf.data[0].sale_price === 100, 'the public reads its items', shelf.error || shelf.data);
    const order = await customer.from('online_orders').insert({ owner_id: uid, id: `ord_${Date.now()}`, firm_id: 'firm_1', store_slug: slug,
        order_number: 'WEB-00001', customer_name: 'Meera', customer_phone: '', customer_address: '', subtotal: 236, delivery_fee: 40,
        grand_total: 276, status: 'pending', order_date: '2024-03-01T10:00:00.000', data: { id: 'ord_1', status: 'pending' } });
    check(!order.error, 'the public places a pending order', order.error);
    const notice = await changeOf('online_orders', 'INSERT');
    check(notice.new.customer_name === 'Meera' && notice.new.grand_total === 276, 'the owner hears of the new order', notice.new);
    const peek = await customer.from('online_orders').select('*');
    check(peek.error && peek.status === 401, 'the public cannot read orders', peek.error);

    const refreshed = await owner.auth.refreshSession();
    check(!refreshed.error && refreshed.data.session.refresh_token !== signIn.data.session.refresh_token, 'refresh rotates the token', refreshed.error);
    const user = await owner.auth.getUser();
    check(!user.error && user.data.user.id === uid, 'user fetch with the new token', user.error);
    const reset = await owner.auth.resetPasswordForEmail(email);
    check(!reset.error, 'password reset request', reset.error);

    const gone = await owner.functions.invoke('delete-account', { method: 'POST' });
    check(!gone.error, 'delete-account function', gone.error);
    await owner.removeChannel(channel);
    const afterwards = await customer.auth.signInWithPassword({ email, password });
    check(afterwards.error && afterwards.error.status === 400, 'the deleted login cannot sign in', afterwards.error);
    const orphan = await customer.from('storefronts').select('*').eq('slug', slug);
    check(!orphan.error && orphan.data.length === 0, 'the deleted account left no storefront', orphan.data);
}

main().then(() => {
    console.log(`supabase-js: ${passed} passed, 0 failed`);
    process.exit(0);
}, (error) => {
    console.log(`not ok - ${error.message}`);
    console.log(`supabase-js: ${passed} passed, 1 failed`);
    process.exit(1);
});
